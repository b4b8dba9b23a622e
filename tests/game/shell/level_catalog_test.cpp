// The memory of the last level played: written when a playable level's scene has loaded, left
// alone by other scenes, and not written at all while the save has only played the first level.
#include "game/shell/level_catalog.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/shell/level_fixture.h"

namespace tw {
namespace {

using level_testing::LevelGame;

struct RecordCase {
  const char* stored;  // null: nothing stored
  int scene;
  const char* after;  // null: still nothing stored
};

void PrintTo(const RecordCase& c, std::ostream* os) {
  *os << (c.stored ? c.stored : "(none)") << " then scene " << c.scene;
}

class LastLevel : public ::testing::TestWithParam<RecordCase> {};

TEST_P(LastLevel, isTheLastPlayableLevelWhoseSceneLoaded) {
  LevelGame game;
  if (GetParam().stored) game.store->setString(LevelCatalog::kLastLevelKey, GetParam().stored);
  game.world.loadSceneNow(GetParam().scene);
  // Written as the scene loads, before anything in it has started.
  if (GetParam().after)
    EXPECT_EQ(game.store->getString(LevelCatalog::kLastLevelKey), GetParam().after);
  else
    EXPECT_FALSE(game.store->hasKey(LevelCatalog::kLastLevelKey));
}

INSTANTIATE_TEST_SUITE_P(Scenes, LastLevel,
                         ::testing::Values(
                             // A save that has only played the first level stays as it always was.
                             RecordCase{nullptr, 1, nullptr}, RecordCase{nullptr, 2, "salon"},
                             RecordCase{nullptr, 4, "mine"}, RecordCase{"salon", 1, "farm"},
                             // Scenes that are not playable levels remember nothing.
                             RecordCase{nullptr, 0, nullptr}, RecordCase{nullptr, 3, nullptr},
                             RecordCase{"salon", 3, "salon"}, RecordCase{"salon", 0, "salon"},
                             // A stale name is replaced by the level that did start.
                             RecordCase{"atlantis", 1, "farm"}));

}  // namespace
}  // namespace tw
