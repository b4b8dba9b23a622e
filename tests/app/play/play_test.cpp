// The desktop game as a player or a script starts it: a screenshot of a few seconds of the farm
// (and of the shipped salon), under Xvfb and under SDL's offscreen driver, shows the world with
// the HUD over it, and one of the level menu shows its rows; without a display the game says so
// and fails. Skipped only when no window can be opened either way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/app/cli/run_command.h"
#include "tests/engine/render/png_image.h"

namespace tw {
namespace {

using testing::CommandResult;
using testing::quote;

std::filesystem::path scratch(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("tw_play_" + name + "_" + std::to_string(::getpid()));
}

// Runs `thumbworks <args>` with the farm test content, under `prefix` (an environment or a
// wrapper such as xvfb-run).
CommandResult thumbworks(const std::string& prefix, const std::string& args) {
  // No sound card here: OpenAL's null device, without its complaints about ALSA.
  return testing::runCommand("ALSOFT_DRIVERS=null THUMBWORKS_CONTENT=" + quote(TW_PLAY_CONTENT) + " " +
                             prefix + " " + quote(TW_THUMBWORKS) + " " + args);
}

constexpr int kNoWindow = 3;

class PlayScreenshot : public ::testing::TestWithParam<const char*> {
 public:
  static std::string prefixFor(const std::string& driver) {
    if (driver == "offscreen") return "env SDL_VIDEODRIVER=offscreen";
    if (std::string(TW_XVFB_RUN).empty()) return "";
    return quote(TW_XVFB_RUN) + " -a -s '-screen 0 1280x720x24' env SDL_VIDEODRIVER=x11";
  }
  static std::string otherDriver(const std::string& driver) {
    return driver == "offscreen" ? "x11" : "offscreen";
  }
};

// The window's screenshot of the shipped `level` (the game's own content) on a fresh save, 2 s in,
// at 1280x720. None when no window can be opened either way (the test is skipped) or when the
// run failed (the test has failed).
std::optional<testing::PngImage> shippedLevelShot(const std::string& level, const std::string& driver) {
  const auto shot = scratch(level + "_" + driver + ".png");
  const auto save = scratch(level + "_" + driver + ".db");
  const std::string args = "play --level " + level + " --save " + quote(save.string()) + " --screenshot " +
                           quote(shot.string()) + " --after 2";
  auto shipped = [&](const std::string& prefix) {
    return testing::runCommand("ALSOFT_DRIVERS=null " + prefix + " " + quote(TW_THUMBWORKS) + " " + args);
  };
  const std::string prefix = PlayScreenshot::prefixFor(driver);
  const CommandResult r =
      prefix.empty() ? CommandResult{kNoWindow, "", "xvfb-run is not installed\n"} : shipped(prefix);
  if (r.exitCode == kNoWindow) {
    const std::string other = PlayScreenshot::prefixFor(PlayScreenshot::otherDriver(driver));
    const CommandResult fallback = other.empty() ? CommandResult{kNoWindow, "", ""} : shipped(other);
    std::filesystem::remove(shot);
    if (fallback.exitCode == kNoWindow) {
      [&] { GTEST_SKIP() << "no window can be opened: " << r.err << fallback.err; }();
      return std::nullopt;
    }
    ADD_FAILURE() << driver << " cannot open a window while " << PlayScreenshot::otherDriver(driver)
                  << " can:\n"
                  << r.err;
    return std::nullopt;
  }
  if (r.exitCode != 0) {
    ADD_FAILURE() << r.err;
    return std::nullopt;
  }
  testing::PngImage image = testing::PngImage::load(shot);
  std::filesystem::remove(shot);
  std::filesystem::remove(save);
  if (image.empty()) {
    ADD_FAILURE() << shot;
    return std::nullopt;
  }
  EXPECT_EQ(image.width, 1280);
  EXPECT_EQ(image.height, 720);
  return image;
}

TEST_P(PlayScreenshot, AFewSecondsOfTheFarmShowTheWorldWithTheHudOverIt) {
  const std::string driver = GetParam();
  std::string prefix = prefixFor(driver);
  const auto shot = scratch(driver + ".png");
  const auto save = scratch(driver + ".db");
  const std::string args = "play --level farm --save " + quote(save.string()) + " --screenshot " +
                           quote(shot.string()) + " --after 2";
  const CommandResult r =
      prefix.empty() ? CommandResult{kNoWindow, "", "xvfb-run is not installed\n"} : thumbworks(prefix, args);
  if (r.exitCode == kNoWindow) {
    // Only when the other way cannot open a window either is there nothing to test here.
    const std::string other = prefixFor(otherDriver(driver));
    const CommandResult fallback = other.empty() ? CommandResult{kNoWindow, "", ""} : thumbworks(other, args);
    std::filesystem::remove(shot);
    if (fallback.exitCode == kNoWindow) GTEST_SKIP() << "no window can be opened: " << r.err << fallback.err;
    ADD_FAILURE() << driver << " cannot open a window while " << otherDriver(driver) << " can:\n" << r.err;
    return;
  }
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const testing::PngImage image = testing::PngImage::load(shot);
  ASSERT_FALSE(image.empty()) << shot;
  EXPECT_EQ(image.width, 1280);
  EXPECT_EQ(image.height, 720);
  EXPECT_GT(image.brightnessDeviation(), 0.05f);
  // The cash bar (top left, dark blue) and the upgrade button (bottom right, orange) over the
  // green farm.
  const glm::vec3 bar = image.mean(60, 24, 300, 32);
  const glm::vec3 button = image.mean(1010, 610, 1030, 620);
  const glm::vec3 grass = image.mean(400, 600, 500, 700);
  EXPECT_LT(bar.r + bar.g + bar.b, 1.0f);
  EXPECT_GT(button.r, 0.8f);
  EXPECT_LT(button.b, 0.3f);
  EXPECT_GT(grass.g, grass.r);
  EXPECT_GT(grass.g, grass.b);
  EXPECT_GT(glm::length(bar - grass), 0.4f);
  EXPECT_GT(glm::length(button - grass), 0.4f);
  std::filesystem::remove(shot);
  std::filesystem::remove(save);
}

// `play ARGS --screenshot` under the test's video driver, falling back to the other one only to
// tell "no window anywhere" (`noWindow` says why) from "this driver cannot" (a failure). The
// picture when it was taken; empty otherwise.
testing::PngImage playScreenshot(const std::string& driver, const std::string& args, const std::string& name,
                                 std::string& noWindow) {
  const std::string prefix = PlayScreenshot::prefixFor(driver);
  const auto shot = scratch(driver + name + ".png");
  const auto save = scratch(driver + name + ".db");
  const std::string all = args + " --save " + quote(save.string()) + " --screenshot " + quote(shot.string());
  const CommandResult r =
      prefix.empty() ? CommandResult{kNoWindow, "", "xvfb-run is not installed\n"} : thumbworks(prefix, all);
  std::filesystem::remove(save);
  if (r.exitCode == kNoWindow) {
    // Only when the other way cannot open a window either is there nothing to test here.
    const std::string other = PlayScreenshot::prefixFor(PlayScreenshot::otherDriver(driver));
    const CommandResult fallback = other.empty() ? CommandResult{kNoWindow, "", ""} : thumbworks(other, all);
    std::filesystem::remove(shot);
    std::filesystem::remove(save);
    if (fallback.exitCode == kNoWindow) noWindow = "no window can be opened: " + r.err + fallback.err;
    if (fallback.exitCode == kNoWindow) return {};
    ADD_FAILURE() << driver << " cannot open a window while " << PlayScreenshot::otherDriver(driver)
                  << " can:\n"
                  << r.err;
    return {};
  }
  EXPECT_EQ(r.exitCode, 0) << r.err;
  testing::PngImage image = testing::PngImage::load(shot);
  EXPECT_FALSE(image.empty()) << shot;
  std::filesystem::remove(shot);
  return image;
}

TEST_P(PlayScreenshot, TheLevelMenuShowsARowPerPlayableLevelWithTheCurrentOneMarked) {
  // The test content's menu scene opens with its menu shown: the farm, the untitled empty field
  // and the menu scene itself, which is the level being played.
  std::string noWindow;
  const testing::PngImage image =
      playScreenshot(GetParam(), "play --level menu --after 0.5", "menu", noWindow);
  if (!noWindow.empty()) GTEST_SKIP() << noWindow;
  if (image.empty()) return;
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);
  // Rows of 60 px, 72 px apart, from y 250 in the middle of the screen, over the dark panel.
  const auto rowMiddle = [&](int row, int x0, int x1) {
    return image.mean(x0, 270 + 72 * row, x1, 290 + 72 * row);
  };
  const glm::vec3 panel = image.mean(400, 170, 860, 230);
  EXPECT_LT(panel.r + panel.g + panel.b, 1.0f);
  for (int row = 0; row < 3; ++row) {
    const glm::vec3 c = rowMiddle(row, 640, 720);
    EXPECT_GT(c.r, 0.55f) << "row " << row;
    EXPECT_LT(c.b, c.r - 0.3f) << "row " << row;
    // Each row stands apart from the next, and no fourth one follows.
    const glm::vec3 gap = image.mean(440, 313 + 72 * row, 840, 319 + 72 * row);
    EXPECT_LT(gap.r + gap.g + gap.b, 1.0f) << "below row " << row;
  }
  const glm::vec3 below = image.mean(440, 470, 840, 550);
  EXPECT_LT(below.r + below.g + below.b, 1.0f);
  // Only the current row (the last) carries the green mark, and it is shaded as one that
  // cannot be pressed.
  for (int row = 0; row < 2; ++row) {
    const glm::vec3 badge = rowMiddle(row, 750, 840);
    EXPECT_GT(badge.r, badge.g) << "row " << row;
  }
  const glm::vec3 badge = rowMiddle(2, 750, 840);
  EXPECT_GT(badge.g, badge.r + 0.2f);
  EXPECT_GT(badge.g, badge.b + 0.2f);
  const glm::vec3 first = rowMiddle(0, 640, 720);
  const glm::vec3 current = rowMiddle(2, 640, 720);
  EXPECT_LT(current.r + current.g + current.b, first.r + first.g + first.b - 0.15f);
}

// The shipped salon, before the tap: its tiled floor, the ticket desk and the HUD's cash box and
// buttons over it, all dimmed a little by the start panel.
TEST_P(PlayScreenshot, AFewSecondsOfTheSalonShowItsFloorTheDeskAndTheHud) {
  const std::optional<testing::PngImage> shot = shippedLevelShot("salon", GetParam());
  if (!shot) return;
  const testing::PngImage& image = *shot;
  // The warm tiles right of the desk, the desk's dark wooden front, the gold cash icon of the
  // top bar (a drawn note on the dark bar, not a flat square) and the blue-grey settings button.
  const glm::vec3 floor = image.mean(1000, 200, 1100, 260);
  const glm::vec3 desk = image.mean(510, 180, 590, 212);
  const glm::vec3 cashIcon = image.mean(30, 35, 60, 60);
  const glm::vec3 settings = image.mean(1210, 30, 1250, 60);
  EXPECT_GT(floor.r + floor.g + floor.b, 1.8f);
  EXPECT_GT(floor.r, floor.b);
  EXPECT_LT(desk.r + desk.g + desk.b, 0.8f);
  EXPECT_GT(desk.r, desk.b);
  EXPECT_GT(glm::length(floor - desk), 0.6f);
  EXPECT_GT(cashIcon.r, cashIcon.b + 0.1f);
  EXPECT_GT(cashIcon.g, cashIcon.b + 0.1f);
  EXPECT_GT(image.brightnessDeviation(30, 35, 60, 60), 0.12f) << "a flat square instead of the icon";
  EXPECT_GT(settings.b, settings.r);
  EXPECT_GT(glm::length(settings - floor), 0.4f);
}

// The shipped coin mine on a fresh save, before the tap: its blue-grey floor, the document desk's
// dark front, the server factory's sandy price plate, and the HUD's cash box with the yellow coin
// counter beside it.
TEST_P(PlayScreenshot, AFewSecondsOfTheCoinMineShowItsFloorADeskAPriceSignAndTheCoinCounter) {
  const std::optional<testing::PngImage> shot = shippedLevelShot("coinmine", GetParam());
  if (!shot) return;
  const testing::PngImage& image = *shot;
  const glm::vec3 floor = image.mean(500, 400, 600, 460);
  const glm::vec3 desk = image.mean(265, 285, 330, 315);
  const glm::vec3 plate = image.mean(848, 325, 862, 338);
  const glm::vec3 coinIcon = image.mean(262, 32, 292, 62);
  const glm::vec3 cashIcon = image.mean(30, 35, 60, 60);
  EXPECT_GE(floor.b, floor.r) << floor.r << " " << floor.g << " " << floor.b;
  EXPECT_GT(floor.r + floor.g + floor.b, 1.0f);
  EXPECT_LT(desk.r + desk.g + desk.b, 0.8f) << desk.r << " " << desk.g << " " << desk.b;
  EXPECT_GT(plate.r, plate.b + 0.15f) << plate.r << " " << plate.g << " " << plate.b;
  EXPECT_GT(glm::length(plate - floor), 0.2f);
  // The coin is a gold outline on the dark box: warm on average, and not one flat colour.
  EXPECT_GT(coinIcon.r, coinIcon.b + 0.15f) << coinIcon.r << " " << coinIcon.g << " " << coinIcon.b;
  EXPECT_GT(coinIcon.g, coinIcon.b + 0.12f);
  EXPECT_GT(cashIcon.r, cashIcon.b + 0.1f);
  EXPECT_GT(cashIcon.g, cashIcon.b + 0.1f);
  EXPECT_GT(image.brightnessDeviation(30, 35, 60, 60), 0.12f) << "a flat square instead of the icon";
  EXPECT_GT(image.brightnessDeviation(262, 32, 292, 62), 0.05f) << "the coin icon is drawn, not a square";
}

// The shipped lumber yard, before the tap: its dirt yard with the free plots' grown trees, and
// the HUD's cash and log counters over it.
TEST_P(PlayScreenshot, AFewSecondsOfTheLumberYardShowItsYardTheTreesAndTheCounters) {
  const std::optional<testing::PngImage> shot = shippedLevelShot("lumberyard", GetParam());
  if (!shot) return;
  const testing::PngImage& image = *shot;
  // The dirt between the plots and the bin, a free plot's green crown at the top left, the gold
  // cash icon and the brown log icon of the top bar.
  const glm::vec3 dirt = image.mean(300, 300, 400, 360);
  const glm::vec3 crown = image.mean(230, 50, 300, 110);
  const glm::vec3 cashIcon = image.mean(30, 35, 60, 60);
  const glm::vec3 logIcon = image.mean(970, 35, 1000, 60);
  EXPECT_GT(dirt.r, dirt.b + 0.15f) << dirt.r << " " << dirt.g << " " << dirt.b;
  EXPECT_GT(dirt.r + dirt.g + dirt.b, 1.2f);
  EXPECT_GT(crown.g, crown.r + 0.1f) << crown.r << " " << crown.g << " " << crown.b;
  EXPECT_GT(crown.g, crown.b);
  EXPECT_GT(glm::length(crown - dirt), 0.3f);
  EXPECT_GT(cashIcon.r, cashIcon.b + 0.1f);
  EXPECT_GT(cashIcon.g, cashIcon.b + 0.1f);
  EXPECT_GT(image.brightnessDeviation(30, 35, 60, 60), 0.12f) << "a flat square instead of the icon";
  EXPECT_GT(logIcon.r, logIcon.g) << logIcon.r << " " << logIcon.g << " " << logIcon.b;
  EXPECT_GT(logIcon.g, logIcon.b);
}

// The shipped staffed levels, before the tap: the hospital's mint first-aid floor beside the
// grey cover of the restaurant still for sale, the fast-food place's warm tiles inside its pink
// walls; the HUD's cash icon and settings button over both.
TEST_P(PlayScreenshot, TheStaffedLevelsShowTheirFloorsWhatIsForSaleAndTheHud) {
  struct Look {
    const char* level;
    int floor[4];  // a region of open floor
    int other[4];  // the restaurant's cover, the fast-food place's west wall
  };
  const Look looks[] = {{"hospital", {250, 260, 350, 320}, {800, 150, 1000, 250}},
                        {"fastfood", {600, 150, 800, 250}, {50, 450, 300, 520}}};
  const std::string driver = GetParam();
  const std::string prefix = prefixFor(driver);
  if (prefix.empty()) GTEST_SKIP() << "xvfb-run is not installed";
  for (const Look& look : looks) {
    SCOPED_TRACE(look.level);
    const auto shot = scratch(std::string(look.level) + "_" + driver + ".png");
    const auto save = scratch(std::string(look.level) + "_" + driver + ".db");
    const CommandResult r = testing::runCommand(
        "ALSOFT_DRIVERS=null " + prefix + " " + quote(TW_THUMBWORKS) + " play --level " + look.level +
        " --save " + quote(save.string()) + " --screenshot " + quote(shot.string()) + " --after 2");
    if (r.exitCode == kNoWindow) GTEST_SKIP() << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const testing::PngImage image = testing::PngImage::load(shot);
    ASSERT_FALSE(image.empty()) << shot;
    const glm::vec3 floor = image.mean(look.floor[0], look.floor[1], look.floor[2], look.floor[3]);
    const glm::vec3 other = image.mean(look.other[0], look.other[1], look.other[2], look.other[3]);
    const glm::vec3 cashIcon = image.mean(30, 35, 60, 60);
    const glm::vec3 settings = image.mean(1210, 30, 1250, 60);
    if (std::string(look.level) == "hospital") {
      EXPECT_GT(floor.g, floor.r + 0.1f) << "mint";
      EXPECT_LT(std::abs(other.r - other.g) + std::abs(other.g - other.b), 0.12f) << "grey";
      EXPECT_GT(floor.r + floor.g + floor.b, other.r + other.g + other.b + 0.3f);
    } else {
      EXPECT_GT(floor.r + floor.g + floor.b, 1.8f);
      EXPECT_GE(floor.r, floor.b);
      EXPECT_GT(other.r, other.g + 0.2f) << "pink";
      EXPECT_GT(other.b, other.g);
    }
    EXPECT_GT(cashIcon.r, cashIcon.b + 0.1f);
    EXPECT_GT(cashIcon.g, cashIcon.b + 0.1f);
    EXPECT_GT(image.brightnessDeviation(30, 35, 60, 60), 0.12f) << "a flat square instead of the icon";
    EXPECT_GT(settings.b, settings.r);
    std::filesystem::remove(shot);
    std::filesystem::remove(save);
  }
}

// The shipped airport on a fresh save, before the tap: its mint hall, the blue rug under the two
// immigration desks, the ticket counter's dark front, the grey cover of the hotel room still for
// sale and the first room's warm floor below it, and the HUD's cash icon over them.
TEST_P(PlayScreenshot, AFewSecondsOfTheAirportShowItsHallTheDesksTheHotelRoomsAndTheHud) {
  const std::optional<testing::PngImage> shot = shippedLevelShot("airport", GetParam());
  if (!shot) return;
  const testing::PngImage& image = *shot;
  const glm::vec3 hall = image.mean(700, 220, 800, 280);
  const glm::vec3 rug = image.mean(480, 140, 600, 185);
  const glm::vec3 desk = image.mean(420, 472, 660, 495);
  const glm::vec3 forSale = image.mean(1020, 330, 1150, 430);
  const glm::vec3 room = image.mean(1080, 610, 1200, 690);
  const glm::vec3 cashIcon = image.mean(30, 35, 60, 60);
  auto rgb = [](glm::vec3 c) {
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
  };
  EXPECT_GT(hall.g, hall.r + 0.1f) << "mint: " << rgb(hall);
  EXPECT_GT(rug.b, rug.r + 0.15f) << "blue: " << rgb(rug);
  EXPECT_GT(glm::length(rug - hall), 0.15f);
  EXPECT_LT(desk.r + desk.g + desk.b, 0.8f) << rgb(desk);
  EXPECT_LT(std::abs(forSale.r - forSale.g) + std::abs(forSale.g - forSale.b), 0.12f)
      << "grey: " << rgb(forSale);
  EXPECT_GT(room.r, room.b + 0.15f) << "warm: " << rgb(room);
  EXPECT_GT(room.r + room.g + room.b, forSale.r + forSale.g + forSale.b + 0.2f);
  EXPECT_GT(cashIcon.r, cashIcon.b + 0.1f);
  EXPECT_GT(cashIcon.g, cashIcon.b + 0.1f);
}

// Pixels of the first-session hint's yellow text inside [x0, x1) x [y0, y1).
int hintTextPixels(const testing::PngImage& image, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const glm::vec3 c = image.at(x, y);
      if (c.r > 0.85f && c.g > 0.75f * c.r && c.g < 0.92f * c.r && c.b < 0.45f * c.r) ++n;
    }
  return n;
}

TEST_P(PlayScreenshot, TheShippedFarmDrawsItsIconsAndGuidesANewPlayerUntilTheFirstRowIsBought) {
  const std::string driver = GetParam();
  const auto dir = scratch("farm_guide_" + driver);
  std::filesystem::create_directories(dir);
  auto shipped = [&](const std::string& prefix, const std::string& args) {
    return testing::runCommand("ALSOFT_DRIVERS=null " + prefix + " " + quote(TW_THUMBWORKS) + " " + args);
  };
  // A save whose first row is bought already, made headless.
  const auto bought = dir / "bought.db";
  std::ofstream(dir / "prefs.json") << R"({"Farm_Row3Lock": 1})";
  ASSERT_EQ(shipped("", "sim --level eggfarm --seconds 0.2 --save " + quote(bought.string()) + " --prefs " +
                            quote((dir / "prefs.json").string()))
                .exitCode,
            0);
  const std::string prefix = prefixFor(driver);
  auto shot = [&](const std::string& name, const std::string& save) {
    const auto file = dir / (name + ".png");
    // The autopilot taps to start and plays, as a new player would.
    const CommandResult r =
        prefix.empty() ? CommandResult{kNoWindow, "", "xvfb-run is not installed\n"}
                       : shipped(prefix, "play --bot --level eggfarm --save " + quote(save) +
                                             " --screenshot " + quote(file.string()) + " --after 12");
    return std::make_pair(r, testing::PngImage::load(file));
  };
  const auto [freshRun, fresh] = shot("fresh", (dir / "fresh.db").string());
  if (freshRun.exitCode == kNoWindow) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "no window: " << freshRun.err;
  }
  ASSERT_EQ(freshRun.exitCode, 0) << freshRun.err;
  ASSERT_FALSE(fresh.empty());
  const auto [boughtRun, after] = shot("bought", bought.string());
  ASSERT_EQ(boughtRun.exitCode, 0) << boughtRun.err;
  ASSERT_FALSE(after.empty());

  // The cash icon is a drawn note, gold on the dark bar, not a flat square.
  const glm::vec3 cashIcon = fresh.mean(30, 35, 60, 60);
  EXPECT_GT(cashIcon.r, cashIcon.b + 0.1f);
  EXPECT_GT(fresh.brightnessDeviation(30, 35, 60, 60), 0.12f) << "a flat square instead of the icon";
  // The hint under the top bar, in yellow words, on a fresh save; none once the row is bought.
  EXPECT_GT(hintTextPixels(fresh, 340, 92, 940, 148), 300);
  EXPECT_LT(hintTextPixels(after, 340, 92, 940, 148), 40);
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Drivers, PlayScreenshot, ::testing::Values("x11", "offscreen"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

TEST(Play, WithoutADisplayItSaysSoAndFails) {
  const auto save = scratch("nodisplay.db");
  // Asked for X without one; and asked for nothing, where SDL would fall back to drawing off
  // screen, a game nobody sees that never ends.
  for (const char* video : {"SDL_VIDEODRIVER=x11", "-u SDL_VIDEODRIVER"}) {
    const CommandResult r = thumbworks(std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + video,
                                       "play --level farm --save " + quote(save.string()));
    EXPECT_EQ(r.exitCode, kNoWindow) << video;
    EXPECT_NE(r.err.find("window"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("display"), std::string::npos) << r.err;
    // Nothing was started: the save file was not even created.
    EXPECT_FALSE(std::filesystem::exists(save));
  }
}

TEST(Play, LowPowerKeepsToThirtyFramesASecond) {
  const auto save = scratch("lowpower.db");
  const auto shot = scratch("lowpower.png");
  // The same empty scene by its level name and by its file.
  for (const char* mode : {"--level empty", "--scene scenes/empty.json --low-power"}) {
    const CommandResult r =
        thumbworks("env SDL_VIDEODRIVER=offscreen", std::string("play ") + mode + " --frame-stats --save " +
                                                        quote(save.string()) + " --screenshot " +
                                                        quote(shot.string()) + " --after 0");
    if (r.exitCode == kNoWindow) GTEST_SKIP() << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const bool lowPower = std::string(mode).find("--low-power") != std::string::npos;
    const std::string expected = std::string("\"framesPerSecond\": ") + (lowPower ? "30" : "60");
    EXPECT_NE(r.out.find(expected), std::string::npos) << r.out;
  }
  std::filesystem::remove(save);
  std::filesystem::remove(shot);
}

TEST(Play, BadArgumentsAreRefusedBeforeAWindowOpens) {
  const auto save = scratch("args.db");
  const char* const cases[] = {"play --level nowhere",
                               "play --screenshot shot.png",
                               "play --screenshot shot.png --after -1",
                               "play --after 2",
                               "play --level farm --scene scenes/farm.json",
                               "play --level farm --script /nonexistent/steps.json",
                               "play --bot --level farm --script /nonexistent/steps.json"};
  for (const char* args : cases) {
    const CommandResult r =
        thumbworks("env SDL_VIDEODRIVER=offscreen", std::string(args) + " --save " + quote(save.string()));
    EXPECT_NE(r.exitCode, 0) << args;
    EXPECT_NE(r.exitCode, kNoWindow) << args << ": refused only after trying a window\n" << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(save));
}

TEST(Play, WithoutALevelNamedItPlaysTheEggFarmOrElseTheDemo) {
  // The test content has neither: the error names the one looked for last.
  const auto save = scratch("default.db");
  const CommandResult r = thumbworks("env SDL_VIDEODRIVER=offscreen", "play --save " + quote(save.string()));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("no level \"demo\""), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tw
