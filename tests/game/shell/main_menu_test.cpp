// The start-up scene's choice: the last level played when it is a playable level of the build
// list, else build index 1, saying why in the developer log.
#include "game/shell/main_menu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/log.h"
#include "tests/game/shell/level_fixture.h"

namespace tw {
namespace {

using level_testing::LevelGame;

// Each case stores a value for the last level, runs the start-up scene for one frame and checks
// which scenes were loaded and whether the fallback was logged. LevelGame's loader records each
// build index, so the start-up's own load and the scene it opens both appear in order. The build
// list belongs to the case because one of them needs a start-up scene that is itself playable. The
// last test uses a World without a catalog, where a stored name cannot be turned into an index.
struct StartCase {
  const char* what;
  std::optional<PrefValue> stored;  // under "LastLevel"; none: the key is absent
  int opened;                       // the build index the start-up opens
  bool warned;
  std::string buildList = level_testing::kLevels;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.what; }

class StartUpChoice : public ::testing::TestWithParam<StartCase> {};

// Preferences are written before start(0), since the menu decides during that first frame.
TEST_P(StartUpChoice, opensTheLastLevelPlayedOrElseBuildIndexOne) {
  const StartCase& c = GetParam();
  LevelGame game(c.buildList);
  if (c.stored) {
    // PrefValue holds text or an integer; storing the integer as such lets a case put the wrong
    // type under the key.
    if (const auto* text = std::get_if<std::string>(&*c.stored))
      game.store->setString(LevelCatalog::kLastLevelKey, *text);
    else
      game.store->setInt(LevelCatalog::kLastLevelKey, std::get<std::int64_t>(*c.stored));
  }
  // Must exist before the start, or the warning would be logged before anyone captures it.
  LogCapture log;
  game.start(0);
  // For a stored "salon" this is {0, 2}. Comparing the whole list also rules out a second load in
  // the same frame.
  EXPECT_EQ(game.loads, (std::vector<int>{0, c.opened}));
  EXPECT_EQ(log.contains("is not a playable level of the build list; opening build index 1"), c.warned)
      << log.text();
}

// Here "startup" passes the playable check, so only its index 0 can rule it out.
const std::string kStartUpPlayable = R"({
  "scenes": ["scenes/startup.json", "scenes/farm.json"],
  "levels": { "startup": { "index": 0, "playable": true }, "farm": { "index": 1, "playable": true } }
})";

INSTANTIATE_TEST_SUITE_P(
    Stored, StartUpChoice,
    ::testing::Values(StartCase{"nothing stored", std::nullopt, 1, false},
                      StartCase{"a playable level", PrefValue{std::string("salon")}, 2, false},
                      StartCase{"an untitled playable level", PrefValue{std::string("mine")}, 4, false},
                      StartCase{"the first level itself", PrefValue{std::string("farm")}, 1, false},
                      StartCase{"a name the build list does not know", PrefValue{std::string("atlantis")}, 1,
                                true},
                      StartCase{"the start-up scene", PrefValue{std::string("startup")}, 1, true},
                      StartCase{"a level that is not playable", PrefValue{std::string("demo")}, 1, true},
                      StartCase{"an empty text", PrefValue{std::string()}, 1, true},
                      StartCase{"a number instead of a name", PrefValue{std::int64_t{2}}, 1, true},
                      // Opening itself again would never get past the start-up.
                      StartCase{"a start-up marked playable", PrefValue{std::string("startup")}, 1, true,
                                kStartUpPlayable}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return "case" + std::to_string(info.index); });

TEST(StartUp, withoutALevelCatalogItOpensBuildIndexOne) {
  LevelGame game;
  // "salon" would be index 2 with a catalog, so opening 1 shows that the name was not used.
  game.store->setString(LevelCatalog::kLastLevelKey, "salon");
  World bare;
  // The bare World borrows the store that game owns; game is declared first and therefore
  // destroyed last.
  bare.setPrefs(game.store.get());
  std::vector<int> loads;
  bare.setSceneLoader([&](World& w, int index) {
    loads.push_back(index);
    if (index == 0) w.createObject("MainMenu").addComponent<MainMenu>();
  });
  bare.loadSceneNow(0);
  bare.step(level_testing::kFrame);
  EXPECT_EQ(loads, (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace tw
