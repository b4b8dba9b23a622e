// Hostile input from outside the process: damaged content, scripts and prefs files, and command
// lines with numbers out of range. Each is refused with one line naming what is wrong and the
// documented exit code (docs/cli.md): 1 for content, 2 for bad usage or a bad script.
#include <gtest/gtest.h>

#include <fstream>

#include "run_command.h"

namespace tw::testing {
namespace {

// Puts n copies of open before inner and n copies of close after it: with "[", "]", 2 and "x" the
// result is [[x]]. It loops instead of recursing, so a million levels cost this process no stack.
std::string nested(const std::string& open, const std::string& close, int n, const std::string& inner) {
  std::string s;
  for (int i = 0; i < n; ++i) s += open;
  s += inner;
  for (int i = 0; i < n; ++i) s += close;
  return s;
}

struct Refusal {
  std::string args;  // after "thumbworks"; {dir} is the test's folder
  int exitCode;
  // A fragment that stderr has to contain, not the whole line.
  std::string message;
};

std::string withDir(std::string s, const std::string& dir) {
  // 5 is the length of {dir}. Every search starts again from the front, so a folder whose own path
  // held {dir} would keep the loop going forever. Text without the mark comes back unchanged.
  for (auto at = s.find("{dir}"); at != std::string::npos; at = s.find("{dir}")) s.replace(at, 5, quote(dir));
  return s;
}

void expectRefused(const std::vector<Refusal>& cases, const std::string& dir) {
  for (const Refusal& c : cases) {
    const std::string args = withDir(c.args, dir);
    const CommandResult r = runThumbworks(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << args << "\n" << r.err;
    // A refused command must leave stdout empty, so a reader of its output never gets a partial
    // result.
    EXPECT_TRUE(r.out.empty()) << args << "\n" << r.out;
  }
}

TEST(HostileInput, theKnownCrashesInContentAreProblemLinesAndExitOne) {
  const auto dir = freshDir("hostile_content");
  std::ofstream(dir / "name.json") << R"({"objects": [{"name": 5}]})";
  // 1e400 is well-formed JSON but lies beyond the largest double, about 1.8e308.
  std::ofstream(dir / "huge.json") << R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})";
  // Each repeat opens an object and a list, so 50000 of them inside the outer pair make 100002
  // levels against a limit of 64.
  std::ofstream(dir / "deep.json") << R"({"objects": [)"
                                   << nested(R"({"name": "a", "children": [)", "]}", 50000, "") << "]}";
  // A folder with a .json ending, so the name alone does not give it away.
  std::filesystem::create_directories(dir / "folder.json");
  expectRefused(
      {
          {"check {dir}/name.json", 1, "name.json: <unnamed>: name: expected a text, got a number (5)"},
          {"check {dir}/huge.json", 1, "huge.json: holds a number out of range"},
          {"check {dir}/deep.json", 1, "deep.json: is nested more than 64 lists and objects deep"},
          {"check {dir}/folder.json", 1, "folder.json: is a folder, not a file"},
          {"sim --seconds 1 --scene {dir}/name.json", 1, "name: expected a text"},
          {"sim --seconds 1 --scene {dir}/deep.json", 1, "is nested more than 64"},
          {"sim --seconds 1 --scene {dir}/folder.json", 1, "is a folder, not a file"},
      },
      dir.string());
}

TEST(HostileInput, badScriptsAndPrefsFilesAreOneLineAndExitTwo) {
  const auto dir = freshDir("hostile_files");
  std::filesystem::create_directories(dir / "folder");
  std::ofstream(dir / "huge.json") << R"([{"at": 1e400, "tap": true}])";
  std::ofstream(dir / "deep.json") << R"([{"at": 0, "tap": )" << nested("[", "]", 1000000, "") << "}]";
  // 1e30 here and 1e300 in the next two files fit a double, so they pass the number check and have
  // to be caught by the range of the step itself.
  std::ofstream(dir / "stick.json") << R"([{"at": 0, "joystick": {"x": 1e30, "y": 0, "seconds": 1}}])";
  std::ofstream(dir / "far.json") << R"([{"at": 0, "teleport": [1e300, 0, 0]}])";
  std::ofstream(dir / "utc.json") << R"([{"at": 0, "advanceUtc": 1e300}])";
  // This is 2^64 - 1, which fits an unsigned 64-bit integer but would turn into -1 in a signed
  // one.
  std::ofstream(dir / "wrap.json") << R"({"TotalCash": 18446744073709551615})";
  const std::string demo = "sim --level demo --seconds 1 ";
  // huge.json is used as a script and as prefs; in both roles the number out of range is what gets
  // reported.
  expectRefused(
      {
          {demo + "--script {dir}/folder", 2, "folder: is a folder, not a file"},
          {demo + "--script {dir}/huge.json", 2, "huge.json: holds a number out of range"},
          {demo + "--script {dir}/deep.json", 2, "deep.json: is nested more than 16"},
          {demo + "--script {dir}/stick.json", 2, "step 0: \"joystick\" takes {\"x\": -1 to 1"},
          {demo + "--script {dir}/far.json", 2, "step 0: \"teleport\" takes"},
          {demo + "--script {dir}/utc.json", 2, "step 0: \"advanceUtc\" takes seconds from 0 to"},
          {demo + "--prefs {dir}/folder", 2, "--prefs"},
          {demo + "--prefs {dir}/huge.json", 2, "holds a number out of range"},
          {demo + "--prefs {dir}/wrap.json", 2, "\"TotalCash\": 18446744073709551615 is beyond a 64-bit"},
      },
      dir.string());
}

TEST(HostileInput, numbersOutOfRangeOnTheCommandLineAreRefusedNotWrapped) {
  const std::string demo = "sim --level demo --seconds 1 ";
  // Several values sit right at a limit: 2^64 is one past the largest seed, and 2^63 is one past
  // the largest signed 64-bit integer. No row uses {dir}, hence the empty folder.
  expectRefused(
      {
          {"sim --level demo --seconds 1e300", 2, "--seconds: \"1e300\" is not a number from 0 to"},
          {"sim --level demo --seconds -1", 2, "--seconds"},
          {"sim --level demo --hours 1e300", 2, "--hours: \"1e300\" is not a number"},
          {"sim --level demo --hours nan", 2, "--hours: \"nan\""},
          {demo + "--fps nan", 2, "--fps: \"nan\" is not a number more than 0"},
          {demo + "--fps inf", 2, "--fps: \"inf\""},
          {demo + "--fps 0", 2, "--fps: \"0\""},
          {demo + "--seed -1", 2, "--seed: \"-1\" is not a whole number from 0 to 18446744073709551615"},
          {demo + "--seed 18446744073709551616", 2, "--seed: \"18446744073709551616\""},
          {demo + "--seed 1.5", 2, "--seed: \"1.5\""},
          {demo + "--utc 9223372036854775808", 2, "--utc: \"9223372036854775808\" is not a whole number"},
          {demo + "--utc -1", 2, "--utc: \"-1\""},
          {demo + "--utc 253402300800", 2, "--utc"},
          {"play --seed -1", 2, "--seed: \"-1\""},
          {"play --seconds inf", 2, "--seconds: \"inf\""},
      },
      "");
  // The edges themselves are taken as given.
  for (const char* args : {"--seed 18446744073709551615", "--seed 0", "--utc 253402300799", "--utc 0"}) {
    // 253402300799 passes where 253402300800 was refused above, so a limit moved by one fails on
    // one side or the other.
    const CommandResult r = runThumbworks(demo + args);
    EXPECT_EQ(r.exitCode, 0) << args << "\n" << r.err;
  }
}

TEST(HostileInput, everyParseErrorIsBadUsageInOneLine) {
  // CLI11 gives each kind of parse error its own exit code (104 to 114); the documented one is 2.
  const std::vector<std::string> cases = {
      "",
      "nosuch",
      "sim --level demo",
      "sim --level demo --seconds",
      "sim --level demo --seconds 1 --nope",
      "sim --level demo --scene x.json --seconds 1",
      "sim --level demo --seconds 1 --hours 1",
      "sim --level demo --seconds 1 --runs x",
      "sim --level demo --seconds 1 --runs 99999999999",
      "sim --level demo --seconds 1 extra",
      "play --screenshot x.png",
      "play --level a --scene b",
      "check --nope",
  };
  for (const std::string& args : cases) {
    const CommandResult r = runThumbworks(args);
    EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.err;
    // With position 0, rfind can match only at the very start, so the prefix may not appear later
    // in the text instead.
    EXPECT_EQ(r.err.rfind("error: ", 0), 0u) << args << "\n" << r.err;
    // The one newline is the end of the message; usage text printed after it would raise the
    // count.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << "\n" << r.err;
  }
  // CLI11 signals a help request with an exception of the same family as its parse errors, so
  // mapping all of them to 2 would break --help.
  EXPECT_EQ(runThumbworks("sim --help").exitCode, 0);
}

}  // namespace
}  // namespace tw::testing
