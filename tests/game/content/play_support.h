// Plays of the shipped egg farm through the thumbworks binary (`sim` with a script), and what
// the tests read from their JSON summaries. Depends on tests/app/cli/run_command.h.
#pragma once

#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/cli/run_command.h"

namespace tw::testing {

using Json = nlohmann::json;

inline constexpr long long kStartUtc = 1767225600;  // the headless runs' default clock
inline constexpr long long kDay = 86400;

inline std::string scriptFile(const std::string& name) {
  return quote(std::string(TW_SOURCE_DIR) + "/tests/game/content/scripts/" + name);
}

// Runs `sim ARGS --watch W...` and returns its summary, or null (with a failure) when it failed.
inline Json play(const std::string& args, const std::vector<std::string>& watches) {
  std::string command = "sim " + args;
  for (const std::string& w : watches) command += " --watch " + quote(w);
  CommandResult r = runThumbworks(command);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  if (r.exitCode != 0) return nullptr;
  return Json::parse(r.out);
}

// An integer of the store, 0 when the key is missing (as the game reads it).
inline long long pref(const Json& prefs, const std::string& key) {
  return prefs.contains(key) ? prefs[key].get<long long>() : 0;
}

}  // namespace tw::testing
