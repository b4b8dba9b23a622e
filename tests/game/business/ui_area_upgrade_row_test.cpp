// The area panel's upgrade rows: price by level, maxima, cash.
#include "game/business/ui_area_upgrade_row.h"

#include <gtest/gtest.h>

#include "tests/game/business/business_fixture.h"

namespace tw {
namespace {

// Builds an upgrade row by hand inside the HUD's area panel and buys steps through it. The cash is
// stored before the player is made, because the player's start reads it, and the panel is given
// its area before it is shown, because the row shows the level and price of the area it is opened
// for. The results are read from the labels, the area's level and the cash.
class UpgradeRowTest : public ::testing::Test, public testing::BusinessWorld {
 protected:
  UiAreaUpgradeRow& makeRow(const std::string& key, int basePrice) {
    GameObject& o = world.createObject(key, hud->uiUpgradeManager.get());
    // Hidden while it is put together, so that the row does not start with its fields still unset.
    o.setActive(false);
    UiAreaUpgradeRow& row = o.addComponent<UiAreaUpgradeRow>();
    row.upgradeKey = key;
    row.basePrice = basePrice;
    row.upgradeObj = &world.createObject("Step", &o);
    row.textPrice = &world.createObject("Price", row.upgradeObj.get()).addComponent<UiText>();
    row.textLevel = &world.createObject("Level", &o).addComponent<UiText>();
    row.maxObj = &world.createObject("Max", &o);
    row.maxObj->setActive(false);
    o.setActive(true);
    return row;
  }
};

struct MaxCase {
  const char* key;
  int maxLevel;
};

class UpgradeMaxTest : public UpgradeRowTest, public ::testing::WithParamInterface<MaxCase> {};

TEST_P(UpgradeMaxTest, eachStepCostsTheBasePriceTimesTheLevelUpToTheKeysMaximum) {
  const MaxCase& c = GetParam();
  world.prefs().setInt("TotalCash", 100000);
  PlayerController& player = makePlayer();
  Block& area = makeArea("Yard");
  UiAreaUpgradeRow& row = makeRow(c.key, 100);
  frames(1);
  areaPanel->block = &area;
  hud->uiUpgradeManager->setActive(true);
  int spent = 0;
  // A maximum of 5 takes four steps at 100, 200, 300 and 400, 1000 in all; a maximum of 3 takes
  // two, 300 in all.
  for (int level = 1; level < c.maxLevel; ++level) {
    EXPECT_EQ(row.textPrice->text, std::to_string(100 * level));
    EXPECT_FALSE(row.maxObj->activeSelf());
    row.Upgrade();
    spent += 100 * level;
    EXPECT_EQ(area.GetUpgradeLevel(c.key), level + 1);
  }
  EXPECT_EQ(player.cashAmount, 100000 - spent);
  EXPECT_EQ(stored("TotalCash"), 100000 - spent);
  EXPECT_TRUE(row.maxObj->activeSelf());
  EXPECT_FALSE(row.upgradeObj->activeSelf());
  // Plenty of cash is left, so a refusal here can only come from the maximum.
  row.Upgrade();
  EXPECT_EQ(area.GetUpgradeLevel(c.key), c.maxLevel) << "no step beyond the maximum";
  EXPECT_EQ(player.cashAmount, 100000 - spent);
}

INSTANTIATE_TEST_SUITE_P(Maxima, UpgradeMaxTest,
                         ::testing::Values(MaxCase{"PlayerCapacity", 5}, MaxCase{"WorkerCapacity", 3}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST_F(UpgradeRowTest, thePlayerCapacityRowShowsTheSharedLevelInEveryArea) {
  world.prefs().setInt("TotalCash", 1000);
  makePlayer();
  Block& cafe = makeArea("Cafe");
  Block& lobby = makeArea("Lobby");
  UiAreaUpgradeRow& row = makeRow("PlayerCapacity", 50);
  frames(1);
  areaPanel->block = &cafe;
  hud->uiUpgradeManager->setActive(true);
  row.Upgrade();
  // The panel is closed and shown again so that the row takes up the other area. The level bought
  // in the cafe holds there too: level 2 at a base price of 50 gives 100.
  hud->uiUpgradeManager->setActive(false);
  areaPanel->block = &lobby;
  hud->uiUpgradeManager->setActive(true);
  EXPECT_EQ(row.textLevel->text, "2");
  EXPECT_EQ(row.textPrice->text, "100");
}

TEST_F(UpgradeRowTest, tooLittleCashClosesThePanelAndRaisesNothing) {
  // One short of the price of 100.
  world.prefs().setInt("TotalCash", 99);
  PlayerController& player = makePlayer();
  Block& area = makeArea("Yard");
  UiAreaUpgradeRow& row = makeRow("WorkerCapacity", 100);
  frames(1);
  areaPanel->block = &area;
  hud->uiUpgradeManager->setActive(true);
  row.Upgrade();
  EXPECT_FALSE(hud->uiUpgradeManager->activeSelf());
  EXPECT_EQ(area.GetUpgradeLevel("WorkerCapacity"), 1);
  EXPECT_EQ(player.cashAmount, 99);
}

}  // namespace
}  // namespace tw
