// The chicken revival panel: the revival price by level, its buttons shown for a dead chicken
// and hidden for a living one, reviving for cash (closing the panel), too little cash, the
// rewarded revival, and the reload that keeps the price shown that of the chicken acted on.
#include "game/eggfarm/ui_revival.h"

#include <gtest/gtest.h>

#include "ui_upgrade_fixture.h"

namespace tw::panels_test {
namespace {

using RevivalTest = PanelWorld;

// The pair is the chicken's level and its revival price, which rises by 200 a level from 300.
class RevivalPrice : public PanelWorld, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(RevivalPrice, openedForADeadChickenThePanelShowsItsPriceAndBothButtons) {
  const auto [level, price] = GetParam();
  // deadAt gives the first age at which a level is dead: 3, 5 and 7 days for levels 1 to 3. Each
  // hen is thus exactly at its limit.
  Chicken& hen = chicken("Hen1", level, 0, deadAt(level));
  ASSERT_TRUE(hen.IsMaxAge());
  openFromSpot(hen);
  ASSERT_TRUE(revivalPanel->activeSelf());
  EXPECT_EQ(revival().price, price);
  EXPECT_EQ(text(*revivalPanel, "Price").text, std::to_string(price));
  EXPECT_TRUE(shown(*revivalPanel, "Buy")) << "shown although the content starts them hidden";
  EXPECT_TRUE(shown(*revivalPanel, "Free"));
}

INSTANTIATE_TEST_SUITE_P(Levels, RevivalPrice,
                         ::testing::Values(std::pair{1, 300}, std::pair{2, 500}, std::pair{3, 700}));

TEST_F(RevivalTest, revivingADeadLevelTwoChickenCosts500AndClosesThePanel) {
  // Six days old, one day past the five that a level-2 chicken lives.
  Chicken& hen = chicken("Hen1", 2, 1, deadAt(2) + kDay);
  openFromSpot(hen);
  player->cashAmount = 500;
  // Read while the hen is dead, so that a revival must raise it by exactly one.
  const int living = player->totalActiveChicken;
  ASSERT_TRUE(button(*revivalPanel, "Buy").press());
  EXPECT_EQ(player->cashAmount, 0);
  EXPECT_EQ(prefs().getInt("TotalCash"), 0) << "stored at once";
  EXPECT_FALSE(hen.IsMaxAge());
  EXPECT_EQ(hen.GetAge(), 1);
  EXPECT_EQ(hen.GetLevel(), 2) << "level and speed are kept";
  EXPECT_EQ(hen.GetSpeed(), 6);
  EXPECT_EQ(player->totalActiveChicken, living + 1);
  EXPECT_FALSE(revivalPanel->activeSelf());
}

TEST_F(RevivalTest, oneCashShortThePressClosesThePanelAndTheChickenStaysDead) {
  Chicken& hen = chicken("Hen1", 2, 0, deadAt(2));
  openFromSpot(hen);
  player->cashAmount = 499;
  // The stored cash is set to match the player's, so a charge written to the store would show up
  // as well.
  prefs().setInt("TotalCash", 499);
  ASSERT_TRUE(button(*revivalPanel, "Buy").press());
  EXPECT_FALSE(revivalPanel->activeSelf());
  EXPECT_TRUE(hen.IsMaxAge());
  EXPECT_EQ(player->cashAmount, 499);
  EXPECT_EQ(prefs().getInt("TotalCash"), 499);
}

TEST_F(RevivalTest, forALivingChickenTheButtonsAreHiddenAndARevivalDoesNothing) {
  // One day old counts as age 2. A chicken born again would be back at age 1, which is how the
  // test notices an unwanted revival.
  Chicken& hen = chicken("Hen1", 1, 0, kDay);
  openDirectly(*revivalPanel, hen);
  EXPECT_FALSE(shown(*revivalPanel, "Buy"));
  EXPECT_FALSE(shown(*revivalPanel, "Free"));
  EXPECT_EQ(text(*revivalPanel, "Price").text, "300");
  player->cashAmount = 1000;
  // Called directly, past the hidden buttons, and with more cash than the price of 300, so the
  // refusal must come from the chicken being alive.
  revival().Revival();
  revival().RevivalFree();
  EXPECT_EQ(player->cashAmount, 1000);
  EXPECT_EQ(hen.GetAge(), 2) << "not born again";
  EXPECT_TRUE(revivalPanel->activeSelf());
}

// The hens stand 8 m apart, so walking onto the second one's spot does not choose the first. The
// panel must bring back the buttons it hid for the living hen.
TEST_F(RevivalTest, thePanelOffersItsButtonsAgainWhenNextOpenedForADeadChicken) {
  Chicken& alive = chicken("Hen1", 1, 0, 0, -4);
  Chicken& dead = chicken("Hen2", 1, 0, deadAt(1), 4);
  openDirectly(*revivalPanel, alive);
  ASSERT_FALSE(shown(*revivalPanel, "Buy"));
  revivalPanel->setActive(false);
  openFromSpot(dead);
  EXPECT_TRUE(shown(*revivalPanel, "Buy"));
  EXPECT_TRUE(shown(*revivalPanel, "Free"));
}

TEST_F(RevivalTest, reopenedFromAnotherDeadChickensSpotWhileOpenThePanelShowsAndChargesThatChicken) {
  Chicken& first = chicken("Hen1", 1, 0, deadAt(1), -4);
  Chicken& second = chicken("Hen2", 3, 0, deadAt(3), 4);
  openFromSpot(first);
  EXPECT_EQ(text(*revivalPanel, "Price").text, "300");
  openFromSpot(second);
  ASSERT_EQ(player->currChicken.get(), &second);
  EXPECT_EQ(text(*revivalPanel, "Price").text, "700");
  // The cash covers either price, so what is left tells which hen was charged: 300 after the
  // second one's 700, but 700 after the first one's 300.
  player->cashAmount = 1000;
  ASSERT_TRUE(button(*revivalPanel, "Buy").press());
  EXPECT_EQ(player->cashAmount, 300);
  EXPECT_FALSE(second.IsMaxAge());
  EXPECT_TRUE(first.IsMaxAge());
}

TEST_F(RevivalTest, aLevelBoughtForTheDeadChickenWhileThePanelIsOpenIsShownBeforeItIsCharged) {
  // A level-1 chicken dead on its fourth day lives again as a level-2 chicken (five days).
  Chicken& hen = chicken("Hen1", 1, 0, deadAt(1));
  openDirectly(*revivalPanel, hen);
  openDirectly(*upgradePanel, hen);
  player->cashAmount = 1000;
  ASSERT_TRUE(button(*levelRow, "Upgrade/Buy").press());
  ASSERT_FALSE(hen.IsMaxAge());
  // The open panel catches up in its next frame, without being shown again: the price is now that
  // of level 2.
  frames(1);
  EXPECT_EQ(text(*revivalPanel, "Price").text, "500");
  EXPECT_FALSE(shown(*revivalPanel, "Buy")) << "alive again: nothing to revive";
  revival().Revival();
  // The level step took 200 of the 1000. A revival charged on top would have left 300.
  EXPECT_EQ(player->cashAmount, 800);
}

TEST_F(RevivalTest, aRewardRevivesADeadChickenWithoutCashAndIsLostOnALivingOne) {
  Chicken& hen = chicken("Hen1", 3, 0, deadAt(3));
  openDirectly(*revivalPanel, hen);
  player->cashAmount = 10;
  revival().RevivalFree();
  EXPECT_FALSE(hen.IsMaxAge());
  EXPECT_EQ(hen.GetAge(), 1);
  EXPECT_EQ(player->cashAmount, 10);
  EXPECT_FALSE(revivalPanel->activeSelf());

  // A day later the hen is at age 2 and still alive. The first revival closed the panel, so it has
  // to be shown again, and currChicken is still this hen.
  clock.advance(static_cast<double>(kDay));
  revivalPanel->setActive(true);
  revival().RevivalFree();
  EXPECT_EQ(hen.GetAge(), 2) << "a living chicken is not born again";
  EXPECT_TRUE(revivalPanel->activeSelf());
}

TEST_F(RevivalTest, theFreeButtonAsksTheAdWrapperForARevivalVideoThatRevivesTheChicken) {
  revival().GetFree();  // without an ad wrapper: nothing
  AdManager& ads = makeAds();
  Chicken& hen = chicken("Hen1", 2, 0, deadAt(2));
  openFromSpot(hen);
  // Without cash, only the reward of the video can bring the hen back.
  player->cashAmount = 0;
  ASSERT_TRUE(button(*revivalPanel, "Free").press());
  EXPECT_EQ(ads.rewardType, "Revival");
  EXPECT_EQ(ads.pendingRewardPanel(AdManager::kRevival), &revival());
  // Stops at the first frame in which the hen lives. The 8 s limit leaves room for loading and for
  // the 5 s video.
  ASSERT_TRUE(runUntil([&] { return !hen.IsMaxAge(); }, 8));
  EXPECT_EQ(player->cashAmount, 0);
  EXPECT_FALSE(revivalPanel->activeSelf());
}

}  // namespace
}  // namespace tw::panels_test
