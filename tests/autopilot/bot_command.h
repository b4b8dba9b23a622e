// Runs `thumbworks sim --bot ...` and reads what it printed and wrote.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/cli/run_command.h"

namespace tw::testing {

using Json = nlohmann::json;

struct BotRun : CommandResult {
  Json json;  // the printed summary, null when it was not JSON
};

inline const std::string& botContent() {
  static const std::string dir = std::string(TW_SOURCE_DIR) + "/tests/autopilot/content/";
  return dir;
}

// `args` follow "thumbworks sim".
inline BotRun runSim(const std::string& args) {
  BotRun r;
  static_cast<CommandResult&>(r) = runThumbworks("sim " + args);
  r.json = Json::parse(r.out, nullptr, false);
  if (r.json.is_discarded()) r.json = nullptr;
  return r;
}

inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace tw::testing
