// The carry-capacity panel: the capacity and the price of the next slot (20 per slot owned),
// buying a slot with just enough cash and not with one less, and loading when shown.
#include "game/eggfarm/ui_player_capacity_upgrade.h"

#include <gtest/gtest.h>

#include "ui_upgrade_fixture.h"

namespace tw::panels_test {
namespace {

using CapacityTest = PanelWorld;

// The pair is the stored capacity, with 0 for none, and the price expected for the next slot.
class CapacityShown : public PanelWorld, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(CapacityShown, thePanelShowsTheStoredCapacityAndTwentyCashPerSlotOwned) {
  const auto [stored, price] = GetParam();
  // Stored before the panel is shown, because showing it is what loads the capacity. For 6 the
  // panel then asks 6 * 20 = 120.
  if (stored > 0) prefs().setInt("PlayerCapacity", stored);
  capacityPanel->setActive(true);
  const int capacity = stored > 0 ? stored : 5;
  EXPECT_EQ(text(*capacityPanel, "Amount").text, std::to_string(capacity));
  EXPECT_EQ(text(*capacityPanel, "Price").text, std::to_string(price));
}

// 0: nothing stored, the base capacity of 5.
INSTANTIATE_TEST_SUITE_P(Capacities, CapacityShown,
                         ::testing::Values(std::pair{0, 100}, std::pair{5, 100}, std::pair{6, 120},
                                           std::pair{7, 140}, std::pair{25, 500}));

TEST_F(CapacityTest, with99CashNothingIsBoughtAndWith100TheSixthSlotIs) {
  capacityPanel->setActive(true);
  player->cashAmount = 99;
  // press() being true means that the button took the click, not that something was bought. The
  // refusal comes from the panel, which leaves cash, store and label as they were.
  ASSERT_TRUE(button(*capacityPanel, "Buy").press());
  EXPECT_EQ(player->cashAmount, 99);
  EXPECT_FALSE(prefs().hasKey("PlayerCapacity"));
  EXPECT_EQ(text(*capacityPanel, "Amount").text, "5");
  EXPECT_TRUE(capacityPanel->activeSelf()) << "the capacity panel never closes";

  // Exactly the price, 5 * 20 = 100, is enough. The panel then reloads itself without being
  // closed, and the seventh slot costs 6 * 20 = 120.
  player->cashAmount = 100;
  ASSERT_TRUE(button(*capacityPanel, "Buy").press());
  EXPECT_EQ(player->cashAmount, 0);
  EXPECT_EQ(prefs().getInt("PlayerCapacity"), 6);
  EXPECT_EQ(player->GetCapacity(), 6) << "the next pick-up carries six";
  EXPECT_EQ(text(*capacityPanel, "Amount").text, "6");
  EXPECT_EQ(text(*capacityPanel, "Price").text, "120");
  run(1.1);
  EXPECT_EQ(prefs().getInt("TotalCash"), 0) << "through the player's save within a second";
}

// The capacity changes in the store while the panel is hidden, so 9 and 9 * 20 = 180 can only come
// from loading again when it is shown.
TEST_F(CapacityTest, thePanelLoadsAgainEachTimeItIsShown) {
  capacityPanel->setActive(true);
  EXPECT_EQ(text(*capacityPanel, "Amount").text, "5");
  capacityPanel->setActive(false);
  prefs().setInt("PlayerCapacity", 9);
  capacityPanel->setActive(true);
  EXPECT_EQ(text(*capacityPanel, "Amount").text, "9");
  EXPECT_EQ(text(*capacityPanel, "Price").text, "180");
}

}  // namespace
}  // namespace tw::panels_test
