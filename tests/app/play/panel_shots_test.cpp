// The shipped farm's panels as a player opens them in the window: each screenshot shows the
// panel over the farm with its icons drawn (not flat squares) and its words whole (one line where
// they fit on one, centred in the panel rather than cut at an edge). And the character chosen in
// the shop is the one the player wears after the game is started again on the same save. Run
// under Xvfb and under SDL's offscreen driver; skipped only when neither can open a window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/app/cli/run_command.h"
#include "tests/app/play/window_prefix.h"
#include "tests/engine/render/png_image.h"

namespace tw {
namespace {

using testing::CommandResult;
using testing::PngImage;
using testing::quote;

using testing::runInWindow;
using testing::WindowOutcome;

struct Box {
  int x0, y0, x1, y1;
};

// The shipped game (its own content), headless or in a window under `prefix`.
CommandResult shipped(const std::string& prefix, const std::string& args) {
  return testing::runCommand("ALSOFT_DRIVERS=null " + prefix + " " + quote(TW_THUMBWORKS) + " " + args);
}

// Where a run keeps its save, script and screenshots; removed with everything in it.
class Scratch {
 public:
  explicit Scratch(const std::string& name)
      : dir_(std::filesystem::temp_directory_path() /
             ("tw_panels_" + name + "_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
  }
  ~Scratch() {
    if (!std::getenv("TW_KEEP_SCREENSHOTS")) std::filesystem::remove_all(dir_);
  }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

// The window's picture of the farm played with `script` on `save`, `after` seconds in. Empty
// with `noWindow` set when no window can be opened under this driver or the other one.
PngImage farmShot(const std::string& driver, const Scratch& scratch, const std::string& name,
                  const std::string& script, double after, const std::string& save, std::string& noWindow) {
  const std::string scriptFile = scratch.file(name + ".json");
  std::ofstream(scriptFile) << script;
  const std::string shot = scratch.file(name + ".png");
  const std::string args = "play --level eggfarm --save " + quote(save) + " --script " + quote(scriptFile) +
                           " --screenshot " + quote(shot) + " --after " + std::to_string(after);
  CommandResult r;
  switch (runInWindow(
      driver, [&](const std::string& prefix) { return shipped(prefix, args); }, r)) {
    case WindowOutcome::NoWindow:
      noWindow = "no window can be opened: " + r.err;
      return {};
    case WindowOutcome::OnlyTheOtherDriver:
      ADD_FAILURE() << driver << " cannot open a window while the other driver can:\n" << r.err;
      return {};
    case WindowOutcome::Ran:
      break;
  }
  EXPECT_EQ(r.exitCode, 0) << r.err;
  PngImage image = PngImage::load(shot);
  EXPECT_FALSE(image.empty()) << shot;
  if (!image.empty()) {
    EXPECT_EQ(image.width, 1280);
    EXPECT_EQ(image.height, 720);
  }
  return image;
}

// The white letters in a box: how many pixels, the columns they span and the lines they stand
// in (bands of rows with letters, apart by a few empty rows).
struct Ink {
  int pixels = 0;
  int left = 1 << 30, right = -1;
  int lines = 0;
};

Ink whiteInk(const PngImage& image, const Box& box) {
  Ink ink;
  int emptyRows = 1 << 30;
  for (int y = box.y0; y < box.y1; ++y) {
    int inRow = 0;
    for (int x = box.x0; x < box.x1; ++x) {
      const glm::vec3 c = image.at(x, y);
      const float lo = std::min({c.r, c.g, c.b}), hi = std::max({c.r, c.g, c.b});
      if (lo < 0.8f || hi - lo > 0.15f) continue;
      ++inRow;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
    }
    ink.pixels += inRow;
    if (inRow >= 2) {
      if (emptyRows >= 3) ++ink.lines;
      emptyRows = 0;
    } else {
      ++emptyRows;
    }
  }
  return ink;
}

struct Words {
  const char* what;
  Box box;    // the room the words have: their panel's width, a little more than their height
  int lines;  // 1 where they fit on one
  bool centred;
};

struct PanelCase {
  const char* name;
  bool deadHens;  // played on a save whose hens died long ago (the revival panel)
  const char* script;
  double after;
  std::vector<Words> words;
  std::vector<Box> icons;
  // Just past the panel's edge: the farm (more green than blue), not a row that spilled out.
  std::vector<Box> farm = {};
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

// Every panel is opened after the tap that starts the game; the capacity panel is the one the
// tap itself shows.
const char* const kTap = R"({"at": 0.3, "tap": true})";
// A save made headless has its clock long before today's: the window's first start of it greets
// the player back.
const char* const kNoWelcome = R"({"at": 0.5, "press": "HUD/WelcomeBack/Panel/CloseButton"})";

std::vector<PanelCase> panelCases() {
  const std::string tap = kTap;
  static const std::string shop = "[" + tap + R"(, {"at": 0.8, "press": "HUD/Shop/ShopButton"}])";
  static const std::string settings = "[" + tap + R"(, {"at": 0.8, "press": "HUD/Settings/SettingsButton"}])";
  static const std::string levels = "[" + tap + R"(, {"at": 0.8, "press": "HUD/Levels/LevelsButton"}])";
  static const std::string capacity = "[" + tap + "]";
  static const std::string upgrade =
      "[" + tap + R"(, {"at": 0.5, "teleport": "Farm/Row1/Hen/UIUpgradeTrigger"}])";
  static const std::string welcome = "[" + tap + "]";
  static const std::string revival =
      "[" + tap + "," + kNoWelcome + R"(, {"at": 0.8, "teleport": "Farm/Row1/Hen/UIRevivalTrigger"}])";
  static const std::string reward =
      "[" + tap + "," + kNoWelcome + R"(, {"at": 0.8, "teleport": "Farm/Row1/Hen/UIRevivalTrigger"},
                                         {"at": 3.2, "press": "HUD/RevivalPanel/FreeButton"}])";
  return {
      {"shop",
       false,
       shop.c_str(),
       2,
       {{"title", {290, 195, 990, 245}, 1, true}},
       // The four characters' pictures.
       {{345, 300, 455, 420}, {505, 300, 615, 420}, {665, 300, 775, 420}, {825, 300, 935, 420}}},
      {"settings",
       false,
       settings.c_str(),
       2,
       {{"title", {410, 228, 870, 272}, 1, true},
        {"sound key", {475, 388, 605, 416}, 1, true},
        {"vibration key", {675, 388, 805, 416}, 1, true}},
       {{510, 325, 580, 385}, {700, 325, 780, 385}}},
      {"levels",
       false,
       levels.c_str(),
       2,
       {{"title", {390, 98, 890, 144}, 1, true},
        {"first row", {425, 180, 720, 222}, 1, false},
        {"last row", {425, 540, 855, 582}, 1, false}},
       {},
       {{430, 654, 850, 668}}},
      {"capacity",
       false,
       capacity.c_str(),
       2,
       {{"price", {200, 636, 322, 680}, 1, false}},
       {{166, 642, 202, 670}}},
      {"upgrade",
       false,
       upgrade.c_str(),
       3,
       {{"title", {330, 178, 950, 224}, 1, true}, {"level row", {350, 310, 670, 352}, 1, false}},
       // The cash icons on the buy keys and the arrows.
       {{752, 315, 790, 346}, {752, 445, 790, 476}, {676, 310, 712, 350}}},
      {"welcome",
       true,
       welcome.c_str(),
       1.5,
       {{"title", {350, 178, 930, 224}, 1, true}, {"the hens that died", {350, 338, 930, 392}, 2, true}},
       {}},
      {"revival",
       true,
       revival.c_str(),
       3,
       {{"title", {370, 208, 910, 254}, 1, true}, {"message", {370, 302, 910, 340}, 1, true}},
       {{446, 452, 484, 486}, {663, 452, 699, 484}}},
      {"reward video", true, reward.c_str(), 4.5, {{"title", {200, 276, 1080, 326}, 1, true}}, {}},
  };
}

class PanelShot : public ::testing::TestWithParam<std::tuple<const char*, PanelCase>> {};

TEST_P(PanelShot, ShowsThePanelWithItsIconsDrawnAndItsWordsWhole) {
  const std::string driver = std::get<0>(GetParam());
  const PanelCase& panel = std::get<1>(GetParam());
  Scratch scratch(std::string(panel.name) + "_" + driver);
  std::string save = scratch.file("save.db");
  if (panel.deadHens) {
    // A save made headless, whose clock starts long before today's: the farm's hens have died of
    // old age by the time the window opens it.
    ASSERT_EQ(shipped("", "sim --level eggfarm --seconds 0.2 --save " + quote(save)).exitCode, 0);
  }
  std::string noWindow;
  const PngImage image = farmShot(driver, scratch, "shot", panel.script, panel.after, save, noWindow);
  if (!noWindow.empty()) GTEST_SKIP() << noWindow;
  if (image.empty()) return;
  EXPECT_GT(image.brightnessDeviation(), 0.05f) << "a blank picture";
  for (const Words& w : panel.words) {
    SCOPED_TRACE(w.what);
    const Ink ink = whiteInk(image, w.box);
    EXPECT_GT(ink.pixels, 150) << "no words";
    EXPECT_EQ(ink.lines, w.lines) << "a word broken over lines, or words missing";
    // Letters that reach the edge of their room run off it: the rest of the word is cut.
    EXPECT_GT(ink.left, w.box.x0 + 3);
    EXPECT_LT(ink.right, w.box.x1 - 4);
    if (w.centred) {
      EXPECT_NEAR(0.5f * (ink.left + ink.right), 0.5f * (w.box.x0 + w.box.x1), 6.0f);
    }
  }
  for (const Box& icon : panel.icons)
    EXPECT_GT(image.colorDeviation(icon.x0, icon.y0, icon.x1, icon.y1), 0.08f)
        << "a flat square instead of the icon at " << icon.x0 << ", " << icon.y0;
  for (const Box& b : panel.farm) {
    const glm::vec3 c = image.mean(b.x0, b.y0, b.x1, b.y1);
    EXPECT_GT(c.g, c.b) << "the panel's content runs past its edge at " << b.x0 << ", " << b.y0;
  }
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelShot,
                         ::testing::Combine(::testing::Values("x11", "offscreen"),
                                            ::testing::ValuesIn(panelCases())),
                         [](const auto& info) {
                           std::string name =
                               std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

// The body's colour of the player standing in the middle of the start screen.
glm::vec3 playerBody(const PngImage& image) { return image.mean(630, 368, 650, 392); }

class ChosenCharacter : public ::testing::TestWithParam<const char*> {};

TEST_P(ChosenCharacter, IsThePlayersLookAgainWhenTheGameStartsOnTheSameSave) {
  const std::string driver = GetParam();
  Scratch scratch(std::string("character_") + driver);
  const std::string save = scratch.file("save.db");
  // The third character (purple) bought already; the player wears the first (blue).
  std::ofstream(scratch.file("prefs.json")) << R"({"player2": 1})";
  ASSERT_EQ(shipped("", "sim --level eggfarm --seconds 0.2 --save " + quote(save) + " --prefs " +
                            quote(scratch.file("prefs.json")))
                .exitCode,
            0);
  std::string noWindow;
  const PngImage before = farmShot(driver, scratch, "before",
                                   "[" + std::string(kTap) + "," + kNoWelcome + "]", 1, save, noWindow);
  if (!noWindow.empty()) GTEST_SKIP() << noWindow;
  ASSERT_FALSE(before.empty());
  const PngImage chosen =
      farmShot(driver, scratch, "choose",
               "[" + std::string(kTap) + "," + kNoWelcome + R"(, {"at": 0.8, "press": "HUD/Shop/ShopButton"},
                                       {"at": 1.1, "press": "HUD/Shop/Panel/Row/Item2"},
                                       {"at": 1.4, "press": "HUD/Shop/Panel/CloseButton"}])",
               2, save, noWindow);
  ASSERT_FALSE(chosen.empty());
  // A new start of the game on that save, nothing pressed but the tap that starts it.
  const PngImage after =
      farmShot(driver, scratch, "after", "[" + std::string(kTap) + "," + kNoWelcome + "]", 1, save, noWindow);
  ASSERT_FALSE(after.empty());
  const glm::vec3 blue = playerBody(before), purple = playerBody(after);
  EXPECT_GT(blue.b, blue.r + 0.2f) << blue.r << " " << blue.g << " " << blue.b;
  EXPECT_GT(purple.r, purple.g + 0.15f) << purple.r << " " << purple.g << " " << purple.b;
  EXPECT_GT(purple.b, purple.g + 0.15f);
  EXPECT_GT(glm::length(purple - blue), 0.25f);
  EXPECT_NEAR(glm::length(playerBody(chosen) - purple), 0.0f, 0.1f) << "worn at once when chosen, too";
}

INSTANTIATE_TEST_SUITE_P(Drivers, ChosenCharacter, ::testing::Values("x11", "offscreen"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace tw
