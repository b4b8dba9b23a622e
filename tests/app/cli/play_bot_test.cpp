// `thumbworks play --bot`: the autopilot plays the egg farm and the business levels in a real
// window (SDL's offscreen driver) on the real clock, for the seconds asked; a level it cannot play
// is refused before a window opens; and a bot run never touches the player's own save. Every run
// gets a home, data, cache and temp folder of its own, so that whatever it leaves behind can be
// seen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_command.h"

namespace tw::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kNoWindow = 3;
const char* const kOffscreen = "SDL_VIDEODRIVER=offscreen";
// Asks for X where there is none: a run that gets as far as the window fails there.
const char* const kNoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11";

// A player's folders for one run: HOME, the XDG folders and TMPDIR all inside `root`.
struct Home {
  fs::path root;

  explicit Home(const std::string& name) : root(freshDir("playbot_" + name)) {
    for (const char* dir : {"home", "data", "cache", "tmp"}) fs::create_directories(root / dir);
  }
  fs::path defaultSave() const { return root / "data" / "thumbworks" / "save.db"; }
  fs::path tmp() const { return root / "tmp"; }

  // `thumbworks ARGS` with these folders and the shipped content, under `video` (env options).
  CommandResult run(const std::string& video, const std::string& args) const {
    return runCommand(
        "env " + video + " HOME=" + quote((root / "home").string()) +
        " XDG_DATA_HOME=" + quote((root / "data").string()) +
        " XDG_CACHE_HOME=" + quote((root / "cache").string()) + " TMPDIR=" + quote(tmp().string()) +
        " ALSOFT_DRIVERS=null THUMBWORKS_CONTENT=" + quote(std::string(TW_SOURCE_DIR) + "/content") + " " +
        quote(TW_THUMBWORKS) + " " + args);
  }
};

bool isStoreFile(const fs::path& file) {
  const std::string name = file.filename().string();
  if (name.ends_with(".db") || name.ends_with("-wal") || name.ends_with("-shm")) return true;
  std::ifstream in(file, std::ios::binary);
  std::string head(16, '\0');
  in.read(head.data(), 16);
  return head == std::string("SQLite format 3\0", 16);
}

// Every store file (database, journal) under `dir`, except those under `except`.
std::vector<fs::path> storeFiles(const fs::path& dir, const fs::path& except = {}) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    if (!except.empty() && entry.path().string().starts_with(except.string())) continue;
    if (isStoreFile(entry.path())) found.push_back(entry.path());
  }
  return found;
}

// The contents of every file in `dir`, by name.
std::map<std::string, std::string> filesIn(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

Json parsed(const CommandResult& r) {
  Json j = Json::parse(r.out, nullptr, false);
  return j.is_discarded() ? Json(nullptr) : j;
}

struct Refusal {
  const char* args;
  int exitCode;  // -1: refused by the command line itself, with any code but 0 and kNoWindow
  const char* says;
};

// Run without a display: whatever gets past the checks fails at the window (kNoWindow), so the
// levels the autopilot accepts show as well as those it refuses.
TEST(PlayBot, theChecksRefuseWhatTheAutopilotCannotPlayBeforeAWindowOpensAndAcceptTheFarm) {
  const Refusal cases[] = {
      {"--level demo --bot", 2, "\"demo\" has no autopilot strategy"},
      {"--scene scenes/demo.json --bot", 2, "has no autopilot strategy"},
      {"--bot --persona nobody", 2, "no persona \"nobody\""},
      {"--persona casual", 2, "go with --bot"},
      {"--report out", 2, "go with --bot"},
      {"--bot --seconds -1", 2, "--seconds"},
      {"--bot --seconds nan", 2, "--seconds"},
      {"--bot --seconds 2 --screenshot shot.png --after 1", -1, "--seconds"},
      // Accepted: the egg farm by default and by name, and the start-up scene, which hands over
      // to the farm in its first frame.
      {"--bot", kNoWindow, "display"},
      {"--level eggfarm --bot --persona casual --seed 4", kNoWindow, "display"},
      {"--level startup --bot", kNoWindow, "display"},
  };
  const Home home("checks");
  for (const Refusal& c : cases) {
    const CommandResult r = home.run(kNoDisplay, std::string("play ") + c.args);
    if (c.exitCode < 0) {
      EXPECT_NE(r.exitCode, 0) << c.args;
      EXPECT_NE(r.exitCode, kNoWindow) << c.args << ": refused only after trying a window\n" << r.err;
    } else {
      EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.err;
    }
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
  }
  // Nothing got as far as a save.
  EXPECT_TRUE(storeFiles(home.root).empty());
}

TEST(PlayBot, playsTheEggFarmInTheWindowForTheSecondsAskedThroughThePlayersInputs) {
  const Home home("plays");
  const CommandResult r = home.run(kOffscreen, "play --bot --seconds 3 --frame-stats");
  if (r.exitCode == kNoWindow) GTEST_SKIP() << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json out = parsed(r);
  ASSERT_TRUE(out.is_object()) << r.out;
  EXPECT_GT(out["frames"].get<int>(), 0);
  const Json& bot = out["bot"];
  ASSERT_TRUE(bot.is_object()) << r.out;
  EXPECT_EQ(bot["level"], "eggfarm");
  EXPECT_EQ(bot["persona"], "focused");
  // Closed once 3 s of play were over, not long after.
  EXPECT_GE(bot["gameSeconds"].get<double>(), 3.0);
  EXPECT_LT(bot["gameSeconds"].get<double>(), 4.5);
  // The autopilot sets out on errands only once the game has taken its tap to start...
  EXPECT_GE(bot["figures"]["errands"].get<int>(), 1) << bot.dump(2);
  // ...and its hold on the stick reached the character through the window's own input (which
  // sets the stick anew every frame): the first errand's walk to an egg box is 1.75 m.
  EXPECT_GT(bot["walkedMeters"].get<double>(), 0.5) << bot.dump(2);
}

TEST(PlayBot, playsTheSalonInTheWindowWhereItsOfficersCheckCustomersIn) {
  const Home home("salon");
  const CommandResult r = home.run(kOffscreen, "play --level salon --bot --seconds 8 --frame-stats");
  if (r.exitCode == kNoWindow) GTEST_SKIP() << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json out = parsed(r);
  ASSERT_TRUE(out.is_object()) << r.out;
  const Json& bot = out["bot"];
  ASSERT_TRUE(bot.is_object()) << r.out;
  EXPECT_EQ(bot["level"], "salon");
  // The first customers walk 4 m to the desk and are typed in for 1.5 s: paid within 8 s.
  EXPECT_GE(bot["figures"]["customersCheckedIn"].get<int>(), 1) << bot.dump(2);
  EXPECT_GE(bot["figures"]["cashEarned"].get<int>(), 5) << bot.dump(2);
}

TEST(PlayBot, playsTheAirportInTheWindowWithItsOwnFigures) {
  const Home home("airport");
  const CommandResult r = home.run(kOffscreen, "play --level airport --bot --seconds 10 --frame-stats");
  if (r.exitCode == kNoWindow) GTEST_SKIP() << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json out = parsed(r);
  ASSERT_TRUE(out.is_object()) << r.out;
  const Json& bot = out["bot"];
  ASSERT_TRUE(bot.is_object()) << r.out;
  EXPECT_EQ(bot["level"], "airport");
  // The airport's strategy played, not the salon's: its rooms and cases are reported.
  for (const char* figure : {"roomsCleaned", "casesFlagged", "casesResolved", "hotelSignSeconds"})
    EXPECT_TRUE(bot["figures"].contains(figure)) << figure << "\n" << bot.dump(2);
  // The ticket counter's officers check the first travellers in within seconds.
  EXPECT_GE(bot["figures"]["customersCheckedIn"].get<int>(), 1) << bot.dump(2);
}

// The walked distance follows a business level's player as it does the farm's. With cash in the
// save the autopilot sets out to buy at once (from nothing it would stand and wait for the
// first takings), so the character walks within seconds.
TEST(PlayBot, aBusinessLevelsRunCountsTheMetresItsPlayerWalks) {
  const Home home("walks");
  const fs::path cash = home.root / "cash.json";
  std::ofstream(cash) << R"({"TotalCash": 1000})";
  for (const char* level : {"salon", "airport"}) {
    const fs::path save = home.root / (std::string(level) + ".db");
    const CommandResult made =
        home.run(kOffscreen, std::string("sim --level ") + level + " --seconds 0 --save " +
                                 quote(save.string()) + " --prefs " + quote(cash.string()));
    ASSERT_EQ(made.exitCode, 0) << level << "\n" << made.err;
    const CommandResult r =
        home.run(kOffscreen, std::string("play --level ") + level +
                                 " --bot --seconds 6 --frame-stats --save " + quote(save.string()));
    if (r.exitCode == kNoWindow) GTEST_SKIP() << r.err;
    ASSERT_EQ(r.exitCode, 0) << level << "\n" << r.err;
    const Json bot = parsed(r)["bot"];
    ASSERT_TRUE(bot.is_object()) << level << "\n" << r.out;
    EXPECT_GE(bot["figures"]["cashSpent"].get<int>(), 1) << level << "\n" << bot.dump(2);
    EXPECT_GT(bot["walkedMeters"].get<double>(), 1.0) << level << "\n" << bot.dump(2);
  }
}

struct SaveCase {
  const char* name;
  bool ownSave;  // --save FILE given
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class PlayBotSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(PlayBotSave, aBotRunLeavesThePlayersSaveAsItWasAndKeepsOnlyTheSaveItWasGiven) {
  const SaveCase& c = GetParam();
  const Home home(c.name);
  // A player's save with cash in it, where the game keeps it.
  const fs::path cash = home.root / "cash.json";
  std::ofstream(cash) << R"({"TotalCash": 100})";
  const CommandResult made =
      home.run(kOffscreen, "sim --level eggfarm --seconds 0 --save " + quote(home.defaultSave().string()) +
                               " --prefs " + quote(cash.string()));
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const auto before = filesIn(home.defaultSave().parent_path());
  ASSERT_TRUE(before.count("save.db"));

  const fs::path own = home.root / "bot" / "bot.db";
  fs::create_directories(own.parent_path());
  const auto started = std::chrono::system_clock::now();
  const CommandResult r = home.run(
      kOffscreen, "play --bot --seconds 1" + (c.ownSave ? " --save " + quote(own.string()) : std::string()));
  const auto ended = std::chrono::system_clock::now();
  if (r.exitCode == kNoWindow) GTEST_SKIP() << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;

  EXPECT_EQ(filesIn(home.defaultSave().parent_path()), before) << "the player's save was touched";
  EXPECT_TRUE(fs::is_empty(home.tmp())) << "left behind in the temp folder";
  const std::vector<fs::path> others = storeFiles(home.root, home.defaultSave().parent_path());
  if (!c.ownSave) {
    EXPECT_TRUE(others.empty()) << others.front();
    return;
  }
  // The run played into the save it was given: the game's start time there is the real clock's
  // during the run (a headless run would have written its own fixed start).
  ASSERT_TRUE(fs::exists(own));
  const CommandResult read =
      home.run(kOffscreen, "sim --level eggfarm --seconds 0 --save " + quote(own.string()));
  ASSERT_EQ(read.exitCode, 0) << read.err;
  const Json prefs = parsed(read)["prefs"];
  ASSERT_TRUE(prefs.contains("StartUTC")) << prefs.dump();
  const auto seconds = [](auto t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
  };
  EXPECT_GE(prefs["StartUTC"].get<long long>(), seconds(started) - 1);
  EXPECT_LE(prefs["StartUTC"].get<long long>(), seconds(ended) + 1);
  EXPECT_FALSE(prefs.contains("TotalCash") && prefs["TotalCash"] == 100) << "played the player's save";
}

INSTANTIATE_TEST_SUITE_P(Saves, PlayBotSave,
                         ::testing::Values(SaveCase{"noSave", false}, SaveCase{"ownSave", true}),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tw::testing
