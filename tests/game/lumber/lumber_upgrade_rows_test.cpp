// The area panel's store and tree rows in a lumber yard: each stops at what the yard's content
// can show, and raising the store's level refreshes its full marker at once.
#include <gtest/gtest.h>

#include "engine/ui/ui_text.h"
#include "game/business/ui_area_upgrade_row.h"
#include "tests/game/lumber/lumber_world.h"

namespace tw {
namespace {

class LumberRowTest : public ::testing::Test, public testing::LumberWorld {
 protected:
  UiAreaUpgradeRow& makeRow(const std::string& key) {
    GameObject& o = world.createObject(key, hud->uiUpgradeManager.get());
    o.setActive(false);
    UiAreaUpgradeRow& row = o.addComponent<UiAreaUpgradeRow>();
    row.upgradeKey = key;
    row.basePrice = 100;
    row.upgradeObj = &world.createObject("Step", &o);
    row.textPrice = &world.createObject("Price", row.upgradeObj.get()).addComponent<UiText>();
    row.maxObj = &world.createObject("Max", &o);
    row.maxObj->setActive(false);
    o.setActive(true);
    return row;
  }
};

struct RowCase {
  const char* key;
  int slots;
  std::vector<int> logs;  // per tree level of the yard's one plot
  int maxLevel;
};

class LumberRowMaxTest : public LumberRowTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(LumberRowMaxTest, theRowSellsLevelsUpToWhatTheContentShows) {
  const RowCase& c = GetParam();
  world.prefs().setInt("TotalCash", 100000);
  makePlayer();
  Block& area = yard();
  store(area, {-20, 0, 10}, c.slots);
  plot(area, "Plot1", {20, 0, 0}, c.logs);
  UiAreaUpgradeRow& row = makeRow(c.key);
  frames(2);
  areaPanel->block = &area;
  hud->uiUpgradeManager->setActive(true);
  for (int level = 1; level < c.maxLevel; ++level) {
    EXPECT_FALSE(row.maxObj->activeSelf()) << "level " << level;
    row.Upgrade();
  }
  EXPECT_EQ(area.GetUpgradeLevel(c.key), c.maxLevel);
  EXPECT_TRUE(row.maxObj->activeSelf()) << "the content's maximum is shown";
  row.Upgrade();
  EXPECT_EQ(area.GetUpgradeLevel(c.key), c.maxLevel);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LumberRowMaxTest,
    ::testing::Values(RowCase{"StoreHouseCapacity", 30, {8}, 2}, RowCase{"StoreHouseCapacity", 45, {8}, 3},
                      RowCase{"TreeLevel", 30, {8, 10, 12}, 3}, RowCase{"TreeLevel", 30, {8, 10}, 2}),
    [](const auto& info) { return std::string(info.param.key) + std::to_string(info.param.maxLevel); });

}  // namespace
}  // namespace tw
