// Runs the thumbworks binary and collects what it printed and how it ended.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace tw::testing {

struct CommandResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a shell command line; stdout and stderr are collected apart.
inline CommandResult runCommand(const std::string& commandLine) {
  static int calls = 0;
  const auto errFile = std::filesystem::temp_directory_path() /
                       ("tw_cmd_err_" + std::to_string(::getpid()) + "_" + std::to_string(++calls) + ".txt");
  CommandResult r;
  FILE* pipe = ::popen((commandLine + " 2>" + quote(errFile.string())).c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
  const int status = ::pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  r.err.assign(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(errFile);
  return r;
}

// `thumbworks ARGS`.
inline CommandResult runThumbworks(const std::string& args) {
  return runCommand(quote(TW_THUMBWORKS) + " " + args);
}

// A fresh folder under the temp directory for one test.
inline std::filesystem::path freshDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("tw_cli_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace tw::testing
