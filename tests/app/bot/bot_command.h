// Runs `thumbworks sim --bot ...` and reads what it printed and wrote.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace tw::testing {

using Json = nlohmann::json;

struct BotRun {
  // Stays -1 when the command could not be started or did not exit normally, for example when a
  // signal ended it.
  int exitCode = -1;
  std::string out;
  std::string err;
  Json json;  // the printed summary, null when it was not JSON
};

// Makes one shell word. A quote inside closes the string, adds an escaped quote and reopens it:
// it's becomes 'it'\''s'.
inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline const std::string& botContent() {
  static const std::string dir = std::string(TW_SOURCE_DIR) + "/tests/app/bot/content/";
  return dir;
}

// `args` follow "thumbworks sim".
inline BotRun runSim(const std::string& args) {
  static int calls = 0;
  // The process id and the counter keep parallel test processes and repeated calls from sharing a
  // file.
  const auto errFile = std::filesystem::temp_directory_path() /
                       ("tw_bot_err_" + std::to_string(::getpid()) + "_" + std::to_string(++calls) + ".txt");
  // The pipe carries standard output only, so errors go through a file. `args` reaches the shell
  // as it is: callers quote their own paths.
  const std::string cmd = quote(TW_THUMBWORKS) + " sim " + args + " 2>" + quote(errFile.string());
  BotRun r;
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
  const int status = ::pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  r.err.assign(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(errFile);
  // Parsing without exceptions: bad output gives a discarded value, turned into null below.
  r.json = Json::parse(r.out, nullptr, false);
  if (r.json.is_discarded()) r.json = nullptr;
  return r;
}

// A fresh folder under the temp directory for one test.
inline std::filesystem::path freshDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("tw_bot_" + name + "_" + std::to_string(::getpid()));
  // Clears leftovers; a second call with the same name in one process empties the first folder.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A file that cannot be opened reads as an empty string.
inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace tw::testing
