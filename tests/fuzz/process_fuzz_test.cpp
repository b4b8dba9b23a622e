// Seeded mutations of command lines, prefs files and save files, run through the thumbworks
// binary: each must end with exit code 0, 1 or 2 (with a message when not 0), within a time and
// memory limit and without a sanitizer report. Cases that once failed are replayed first
// (tests/fuzz/regressions/cli).
#include <gtest/gtest.h>

#include "fuzz_support.h"
#include "tests/app/cli/run_command.h"

namespace tw::fuzz {
namespace {

#ifdef TW_SANITIZED
constexpr int kCliCases = 60;
constexpr int kSaveCases = 30;
// The sanitizers reserve terabytes of address space: no memory limit there.
const std::string kLimits = "";
#else
constexpr int kCliCases = 200;
constexpr int kSaveCases = 100;
const std::string kLimits = "ulimit -v 4194304; ";  // 4 GiB
#endif
// Wall-clock limit that timeout enforces with KILL, a signal the program cannot catch or delay, so
// a hanging case costs at most a minute of the run.
constexpr int kSecondsPerCase = 60;

using testing::quote;

// The command line travels with the result so that a failure message can show it; it holds the
// quoted arguments only, without the memory limit, the cd and the timeout.
struct Outcome {
  testing::CommandResult result;
  std::string commandLine;
};

// Empties the folder first, so that a save left by the case before cannot change this one, then
// writes the case's files and runs the binary there. "files" may be absent but "args" must be
// present, since a const Json cannot add a missing key. Input comes from /dev/null, so no case can
// wait for the terminal. The folder stays behind for the caller to remove.
Outcome runCase(const Json& c, const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (c.contains("files"))
    for (const auto& [path, text] : c["files"].items()) writeText(dir / path, textOf(text));
  std::string line;
  for (const auto& a : c["args"]) {
    std::string arg = a.get<std::string>();
    // Searches from the start after each replacement, so an argument may hold the marker several
    // times; this ends only as long as the folder's own path does not contain "{dir}". For example
    // "{dir}/save.db" becomes "<temp>/tw_fuzz_cli_<pid>/save.db".
    for (auto at = arg.find("{dir}"); at != std::string::npos; at = arg.find("{dir}"))
      arg.replace(at, 5, dir.string());
    // Quoted one by one, so that an empty value or a single space still reaches the program as an
    // argument of its own.
    line += " " + quote(arg);
  }
  // Run inside the case's folder: a mutated --save or --report names files relative to it.
  const std::string command = kLimits + "cd " + quote(dir.string()) + " && exec timeout -s KILL " +
                              std::to_string(kSecondsPerCase) + " " + quote(TW_THUMBWORKS) + line +
                              " </dev/null";
  return {testing::runCommand(command), line};
}

// Uses EXPECT throughout, so one bad end reports all that is wrong with it and control returns to
// the caller, which then keeps the case file.
void expectAcceptableEnd(const Outcome& o, const std::string& what) {
  const int code = o.result.exitCode;
  EXPECT_TRUE(code == 0 || code == 1 || code == 2)
      << what << ":" << o.commandLine << "\nexit " << code << "\n"
      << o.result.err.substr(0, 2000);
  if (code != 0) {
    EXPECT_FALSE(o.result.err.empty()) << what << ":" << o.commandLine;
  }
  // Checked whatever the exit code: a sanitizer can print a runtime error and let the program go
  // on to exit 0.
  for (const char* report : {"runtime error:", "Sanitizer", "terminate called"})
    EXPECT_EQ(o.result.err.find(report), std::string::npos) << what << ":" << o.commandLine << "\n"
                                                            << o.result.err.substr(0, 4000);
}

// The name separates the tests of one process, the process id separates test processes running
// side by side. The folder is not created here.
fs::path caseDir(const std::string& name) {
  return fs::temp_directory_path() / ("tw_fuzz_" + name + "_" + std::to_string(::getpid()));
}

TEST(ProcessFuzz, regressionsEndWellAgain) {
  const fs::path dir = caseDir("regression");
  // Goes through all the kept cases even after a failure, each named by its file. With no
  // regression folder the list is empty and the test passes.
  for (const Json& c : regressionCases("cli"))
    expectAcceptableEnd(runCase(c, dir), c["file"].get<std::string>());
  fs::remove_all(dir);
}

// Command lines that work, and the options and values a mutation may put in.
const std::vector<std::vector<std::string>> kCommandLines = {
    {"sim", "--level", "demo", "--seconds", "1"},
    {"sim", "--level", "eggfarm", "--seconds", "1", "--fps", "30", "--seed", "3", "--utc", "1767225600"},
    {"sim", "--level", "startup", "--seconds", "1", "--watch", "UiManager.days"},
    {"sim", "--level", "eggfarm", "--seconds", "2", "--bot", "--persona", "focused"},
    {"sim", "--level", "demo", "--hours", "0.001", "--save", "{dir}/save.db"},
    {"check"},
    {"check", "scenes/demo.json"},
};
const std::vector<std::string> kOptions = {"--level",  "--scene", "--seconds", "--hours", "--seed",
                                           "--utc",    "--fps",   "--save",    "--prefs", "--watch",
                                           "--script", "--bot",   "--persona", "--runs",  "--jobs",
                                           "--report", "--help",  "sim",       "check",   "play"};
// Entries have to be valid UTF-8, because the case is dumped as JSON before it runs and the dump
// throws on other bytes. Several come in pairs around a limit: 18446744073709551615 still fits 64
// unsigned bits, 18446744073709551616 does not.
const std::vector<std::string> kValues = {"0",
                                          "-1",
                                          "1",
                                          "1e300",
                                          "-1e300",
                                          "nan",
                                          "inf",
                                          "-inf",
                                          "1e-320",
                                          "18446744073709551615",
                                          "18446744073709551616",
                                          "9223372036854775808",
                                          "-9223372036854775809",
                                          "253402300800",
                                          "0x10",
                                          "",
                                          " ",
                                          "--",
                                          "-",
                                          "{dir}",
                                          "{dir}/missing.json",
                                          "/",
                                          "/dev/null",
                                          "eggfarm",
                                          "Farm",
                                          "UiManager.",
                                          ":",
                                          "\xc3\xa9",
                                          "1,5"};

TEST(ProcessFuzz, mutatedCommandLinesEndWithZeroOneOrTwo) {
  const fs::path dir = caseDir("cli");
  const Budget budget(kCliCases);
  FoundCases found("cli");
  int done = 0;
  // HasFailure stays true for the rest of the test once set, so the loop has to stop at the first
  // failure; otherwise later cases that pass would be kept as failed.
  for (; budget.more(done) && !::testing::Test::HasFailure(); ++done) {
    // Each case has its own seed and generator, so it can be repeated alone: with base seed 1, the
    // case at done = 7 has seed 8, and TW_FUZZ_SEED=8 with TW_FUZZ_CASES=1 runs just that one.
    // Adding or reordering draws below changes what a seed yields.
    const std::uint64_t seed = budget.seed() + static_cast<std::uint64_t>(done);
    Mutator m(seed);
    std::vector<std::string> args = m.pick(kCommandLines);
    const int edits = 1 + m.below(3);
    for (int i = 0; i < edits; ++i) {
      const std::size_t at = static_cast<std::size_t>(m.below(static_cast<int>(args.size())));
      // Replace an argument, drop one, insert an option with a value, or append an option without
      // one. An inserted pair goes behind the chosen place: "check" can become "check --seed -1".
      switch (m.below(4)) {
        case 0:
          args[at] = m.pick(kValues);
          break;
        case 1:
          // The last argument is never dropped, so the list stays non-empty and the index drawn
          // for the next edit is valid.
          if (args.size() > 1) args.erase(args.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        case 2:
          args.insert(args.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                      {m.pick(kOptions), m.pick(kValues)});
          break;
        default:
          args.push_back(m.pick(kOptions));
      }
    }
    // The window would open on a display, and without one exits 3 as documented: not this test's.
    if (!args.empty() && args[0] == "play") args[0] = "sim";
    // The arguments are stored with "{dir}" unexpanded, so the kept file can be replayed in
    // another folder.
    const Json c = {{"what", "seed " + std::to_string(seed)}, {"args", args}};
    found.running(c);
    expectAcceptableEnd(runCase(c, dir), c["what"]);
    if (::testing::Test::HasFailure())
      ADD_FAILURE() << "kept as " << found.failed(c, seed);
    else
      found.passed();
  }
  fs::remove_all(dir);
  std::printf("command-line fuzz: %d cases\n", done);
}

// The keys the egg farm reads, with values at and beyond the edges of what they mean.
TEST(ProcessFuzz, savesHoldingValuesAtEveryEdgeOrDamagedBytesPlayWithoutACrash) {
  const fs::path dir = caseDir("save");
  // Kept apart from the case folder, which runCase empties before every case.
  const fs::path base = caseDir("save_base");
  fs::create_directories(base);
  // A real save with the farm's keys in it, to damage.
  const testing::CommandResult made =
      testing::runThumbworks("sim --level eggfarm --seconds 3 --save " + quote((base / "save.db").string()));
  // Stops here because without this save readText would give an empty text, which mutateBytes
  // leaves as it is, and every damaged-save case would be the same.
  ASSERT_EQ(made.exitCode, 0) << made.err;

  const std::vector<std::string> keys = {"TotalCash",
                                         "PlayerCapacity",
                                         "StartUTC",
                                         "PriceToday_1",
                                         "rate",
                                         "SoundState",
                                         "HapticState",
                                         "CurrentCharacterIndex",
                                         "Farm_Row1_Hen_born",
                                         "Farm_Row1_Hen_level",
                                         "Farm_Row1_Hen_speed",
                                         "Farm_Row2_Hen_born",
                                         "Farm_Row1",
                                         "Farm_Row1_remainPrice",
                                         "Farm_Row2_remainPrice",
                                         "Farm_Row1_Box1_count",
                                         "Farm Shelf1_count",
                                         "ATT_consentView"};
  // Keys and values are paired without regard to kind, so a number may arrive as text. 2147483647
  // and 2147483648 lie on either side of the 32-bit signed maximum.
  const std::vector<Json> values = {
      0,  -1,   1,          2147483647, 2147483648LL, -2147483649LL, INT64_MAX, INT64_MIN, 253402300800LL,
      "", "On", "\xc3\xa9x"};
  const Budget budget(kSaveCases);
  // Save cases have the same shape as command-line cases, so a kept one can be replayed from the
  // cli regression folder.
  FoundCases found("saves");
  int done = 0;
  for (; budget.more(done) && !::testing::Test::HasFailure(); ++done) {
    const std::uint64_t seed = budget.seed() + static_cast<std::uint64_t>(done);
    Mutator m(seed);
    Json c = {{"what", "seed " + std::to_string(seed)}};
    // About seven cases in ten start from a made-up prefs file and no save; the others start from
    // a damaged copy of the real save.
    if (m.chance(70)) {
      Json prefs = Json::object();
      const int n = 1 + m.below(8);
      // A key drawn twice keeps its last value, so the object may hold fewer than n keys.
      for (int i = 0; i < n; ++i) prefs[m.pick(keys)] = m.pick(values);
      c["files"]["prefs.json"] = prefs.dump();
      c["args"] = {"sim",
                   "--level",
                   m.chance(50) ? "eggfarm" : "startup",
                   "--seconds",
                   "2",
                   "--prefs",
                   "{dir}/prefs.json",
                   "--save",
                   "{dir}/save.db"};
    } else {
      // Read afresh each time, so damage does not pile up from case to case.
      std::string bytes = readText(base / "save.db");
      bytes = m.mutateBytes(bytes);
      // A damaged save is seldom valid UTF-8; textValue then stores it as hex, without which
      // writing the case file would throw. runCase turns it back into the same bytes.
      c["files"]["save.db"] = textValue(bytes);
      c["args"] = {"sim", "--level", "eggfarm", "--seconds", "2", "--save", "{dir}/save.db"};
    }
    found.running(c);
    expectAcceptableEnd(runCase(c, dir), c["what"]);
    if (::testing::Test::HasFailure())
      ADD_FAILURE() << "kept as " << found.failed(c, seed);
    else
      found.passed();
  }
  fs::remove_all(dir);
  fs::remove_all(base);
  // Includes a failing case, as the count goes up before the loop checks for failure.
  std::printf("save fuzz: %d cases\n", done);
}

}  // namespace
}  // namespace tw::fuzz
