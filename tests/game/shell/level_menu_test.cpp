// The level menu: one row per playable level of the build list, the current one marked, and a
// choice that saves the cash at once and opens the chosen scene.
#include "game/shell/level_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "tests/game/shell/level_fixture.h"

namespace tw {
namespace {

using level_testing::kFrame;
using level_testing::LevelGame;

struct Row {
  std::string name;
  std::string title;
  bool current;
  friend bool operator==(const Row&, const Row&) = default;
};

void PrintTo(const Row& r, std::ostream* os) {
  *os << r.name << " \"" << r.title << "\"" << (r.current ? " *" : "");
}

// The rows the menu shows, top to bottom, as the player sees them.
std::vector<Row> shownRows(LevelGame& game) {
  std::vector<Row> out;
  GameObject& rows = game.rows();
  float lastY = -1e9f;
  for (std::size_t i = 0; i < rows.childCount(); ++i) {
    GameObject& row = *rows.child(i);
    if (!row.activeInHierarchy()) continue;
    const float y = row.getComponent<UiRect>()->offset.y;
    EXPECT_GT(y, lastY) << row.name() << " is not below the row before it";
    lastY = y;
    const bool marked = row.findChild(LevelMenu::kCurrentChild)->activeSelf();
    // Marked and unpressable go together: the player cannot open the level they are in.
    EXPECT_EQ(row.getComponent<UiButton>()->interactable, !marked) << row.name();
    out.push_back({row.name(), row.findChild(LevelMenu::kLabelChild)->getComponent<UiText>()->text, marked});
  }
  return out;
}

struct MenuCase {
  const char* what;
  std::string buildList;
  int scene;  // the build index being played
  std::vector<Row> rows;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.what; }

class LevelMenuRows : public ::testing::TestWithParam<MenuCase> {};

TEST_P(LevelMenuRows, listExactlyThePlayableLevelsAndMarkTheOneBeingPlayed) {
  LevelGame game(GetParam().buildList);
  game.start(GetParam().scene);
  game.openMenu();
  EXPECT_EQ(shownRows(game), GetParam().rows);
  // The template stays hidden and blank for the next showing.
  GameObject& templateRow = *game.world.find("Hud/Menu/Rows/Row");
  EXPECT_FALSE(templateRow.activeSelf());
  EXPECT_EQ(templateRow.getComponent<UiRect>()->offset, glm::vec2(0, 10));
  EXPECT_TRUE(templateRow.getComponent<UiButton>()->onClick.empty());
}

const std::string kOnlyTheFarm = R"({
  "scenes": ["scenes/startup.json", "scenes/farm.json", "scenes/demo.json"],
  "levels": { "startup": 0, "farm": { "index": 1, "playable": true, "title": "Egg Farm" }, "demo": 2 }
})";
const std::string kNoneToChoose = R"({
  "scenes": ["scenes/startup.json", "scenes/farm.json"], "levels": { "startup": 0, "farm": 1 }
})";

INSTANTIATE_TEST_SUITE_P(
    BuildLists, LevelMenuRows,
    ::testing::Values(
        MenuCase{"the shipped shape: one level", kOnlyTheFarm, 1, {{"farm", "Egg Farm", true}}},
        // Neither the start-up nor the demo is offered; the untitled level shows its name.
        MenuCase{"levels, scenes that are not, an untitled level",
                 level_testing::kLevels,
                 2,
                 {{"farm", "Egg Farm", false}, {"salon", "Hair Salon", true}, {"mine", "mine", false}}},
        MenuCase{"played from a scene that is not a playable level",
                 level_testing::kLevels,
                 3,
                 {{"farm", "Egg Farm", false}, {"salon", "Hair Salon", false}, {"mine", "mine", false}}},
        MenuCase{"a build list of the old format", kNoneToChoose, 1, {}}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return "case" + std::to_string(info.index); });

TEST(LevelMenu, rowsStandOneStepApartAndShowingTheMenuAgainBuildsThemAfresh) {
  LevelGame game;
  game.start(1);
  game.openMenu();
  EXPECT_EQ(game.row("farm")->getComponent<UiRect>()->offset, glm::vec2(0, 10));
  EXPECT_EQ(game.row("mine")->getComponent<UiRect>()->offset, glm::vec2(0, 10 + 2 * 72));
  for (int showing = 0; showing < 3; ++showing) {
    game.closeMenu();
    game.openMenu();
    game.world.step(kFrame);
  }
  // The template and one row per level: the rows of earlier showings are gone.
  EXPECT_EQ(game.rows().childCount(), 4u);
  EXPECT_EQ(shownRows(game).size(), 3u);
  // A row is pressed only once per press, not once per showing.
  ASSERT_NE(game.rowButton("salon"), nullptr);
  EXPECT_EQ(game.rowButton("salon")->onClick.size(), 1u);
}

TEST(LevelMenu, rowsThatWouldRunOffTheirHolderAreShrunkToFitAndOthersKeepTheirSize) {
  // Three levels; rows of 60 at steps of 72 from 10 down need 214 pixels.
  struct Case {
    float holderHeight;
    bool shrunk;
  };
  for (const Case c : {Case{300, false}, Case{214, false}, Case{150, true}}) {
    SCOPED_TRACE(c.holderHeight);
    LevelGame game;
    game.start(1);
    game.rows().addComponent<UiRect>().size = {440, c.holderHeight};
    GameObject& templateRow = *game.world.find("Hud/Menu/Rows/Row");
    templateRow.getComponent<UiRect>()->size = {440, 60};
    templateRow.findChild(LevelMenu::kLabelChild)->addComponent<UiRect>().size = {280, 50};
    game.openMenu();
    float lastBottom = 0;
    for (const char* level : {"farm", "salon", "mine"}) {
      ASSERT_NE(game.row(level), nullptr) << level;
      const UiRect& rect = *game.row(level)->getComponent<UiRect>();
      EXPECT_GE(rect.offset.y, lastBottom) << level << " overlaps the row above it";
      EXPECT_LE(rect.offset.y + rect.size.y, c.holderHeight + 1e-3f) << level << " runs off the holder";
      EXPECT_EQ(rect.size.y == 60, !c.shrunk) << level;
      const UiRect& label = *game.row(level)->findChild(LevelMenu::kLabelChild)->getComponent<UiRect>();
      EXPECT_LE(label.size.y, rect.size.y) << "the label stays inside its row";
      lastBottom = rect.offset.y + rect.size.y;
    }
    // The last row reaches the holder's bottom when shrunk: no more than needed is taken off.
    if (c.shrunk) {
      EXPECT_NEAR(lastBottom, c.holderHeight, 1e-3f);
    }
    // The template itself keeps its size for the next showing.
    EXPECT_EQ(templateRow.getComponent<UiRect>()->size, glm::vec2(440, 60));
  }
}

TEST(LevelMenu, choosingALevelSavesTheCashAtOnceAndOpensItsSceneAtTheEndOfTheFrame) {
  LevelGame game;
  game.start(1);
  game.world.step(1.1);  // the player's own save has run once
  // Cash collected since the last save, which a scene change would lose.
  game.player().cashAmount = 777;
  ASSERT_EQ(game.store->getInt(station::kTotalCashKey), 0);
  game.openMenu();
  ASSERT_TRUE(game.rowButton("salon")->press());
  EXPECT_EQ(game.store->getInt(station::kTotalCashKey), 777);
  EXPECT_FALSE(game.store->dirty()) << "the store is committed with the choice";
  EXPECT_EQ(game.world.currentScene(), 1) << "the scene changes at the end of the frame";

  game.world.step(kFrame);
  EXPECT_EQ(game.loads, (std::vector<int>{1, 2}));
  EXPECT_EQ(game.world.currentScene(), 2);
  EXPECT_EQ(game.lastLevel(), "salon");
  // The salon's player starts with the farm's cash: it is one total.
  game.world.step(kFrame);
  EXPECT_EQ(game.player().cashAmount, 777);
  // The salon's menu marks the salon.
  game.openMenu();
  EXPECT_FALSE(game.rowButton("salon")->interactable);
  EXPECT_TRUE(game.rowButton("farm")->interactable);
}

TEST(LevelMenu, theCurrentLevelAndNamesThatAreNotPlayableLevelsOpenNothing) {
  LevelGame game;
  game.start(1);
  game.openMenu();
  EXPECT_FALSE(game.rowButton("farm")->press());
  LogCapture log;
  LevelMenu& menu = *game.menu().getComponent<LevelMenu>();
  for (const char* name : {"demo", "startup", "atlantis", ""}) {
    menu.Choose(name);
    EXPECT_TRUE(log.contains("\"" + std::string(name) + "\" is not a playable level")) << name << log.text();
  }
  game.world.step(kFrame);
  EXPECT_EQ(game.loads, std::vector<int>{1});
}

}  // namespace
}  // namespace tw
