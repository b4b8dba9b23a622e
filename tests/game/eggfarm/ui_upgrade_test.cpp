// The chicken upgrade panel's rows: what a row shows for each level and speed level, buying a
// step (price, cash, "TotalCash" at once), too little cash, the maximum, the free button and its
// rewarded video, and the reload that keeps the price shown that of the chicken acted on.
#include "game/eggfarm/ui_upgrade.h"

#include <gtest/gtest.h>

#include "ui_upgrade_fixture.h"

namespace tw::panels_test {
namespace {

using UpgradeTest = PanelWorld;

// Opens the upgrade panel on a hen at a chosen level and speed step, presses or calls its rows,
// and reads back what changed. A purchase shows in several places that have to agree: the hen's
// own values, the player's cashAmount, the stored "TotalCash" and the texts of the row. Level and
// Speed run the same row code, so a test often acts on one and uses the other as a control. Tests
// that buy set the cash first, because the amount decides between a sale, a refusal that closes
// the panel, and no sale at the maximum. The video tests also run frames until the time scale
// shows where the video stands.
struct RowCase {
  const char* row;
  int level;
  // Speed steps already bought, not seconds: step 0 lays every 7s and each step takes one second
  // off, so step 4 is 3s.
  int speed;
  const char* value;
  int price;  // 0 at the maximum
};
// GoogleTest finds this by argument lookup and prints it for a failing case, in place of the raw
// bytes of the struct.
void PrintTo(const RowCase& c, std::ostream* os) {
  *os << c.row << " at level " << c.level << ", speed " << c.speed;
}

class RowShows : public PanelWorld, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowShows, aRowShowsCurrentAndNextValueWithThePriceOrTheCurrentValueAloneAtTheMaximum) {
  const RowCase c = GetParam();
  openDirectly(*upgradePanel, chicken("Hen1", c.level, c.speed));
  GameObject& r = *upgradePanel->findChild(c.row);
  const UiUpgrade& u = rowOf(r);
  // A price of 0 can stand for the maximum because every step still on sale costs at least 200.
  const bool atMax = c.price == 0;
  EXPECT_EQ(text(r, "Value").text, c.value);
  EXPECT_EQ(u.isMaxUpgrade, atMax);
  EXPECT_EQ(u.price, c.price);
  EXPECT_EQ(shown(r, "Max"), atMax);
  EXPECT_EQ(shown(r, "Upgrade"), !atMax);
  // Asks the Buy button for its own flag, so hiding only the Upgrade group around it at the
  // maximum would not pass.
  EXPECT_EQ(r.findChild("Upgrade/Buy")->activeSelf(), !atMax);
  if (!atMax) {
    EXPECT_EQ(text(r, "Upgrade/Price").text, std::to_string(c.price));
  }
  EXPECT_FALSE(shown(r, "Free")) << "the rows never show their free button";
}

// Both rows charge 200 more for each step: level n costs 200 * n, speed step s costs 200 * (s +
// 1). Speed step 2 therefore shows 7 - 2 = 5s, offers 4s and costs 600. Levels stop at 3 and speed
// steps at 4, which gives two level purchases and four speed purchases.
INSTANTIATE_TEST_SUITE_P(
    LevelsAndSpeeds, RowShows,
    ::testing::Values(RowCase{"Level", 1, 0, "Lv1    Lv2", 200}, RowCase{"Level", 2, 0, "Lv2    Lv3", 400},
                      RowCase{"Level", 3, 0, "Lv3", 0}, RowCase{"Speed", 1, 0, "7s    6s", 200},
                      RowCase{"Speed", 1, 1, "6s    5s", 400}, RowCase{"Speed", 1, 2, "5s    4s", 600},
                      RowCase{"Speed", 1, 3, "4s    3s", 800}, RowCase{"Speed", 1, 4, "3s", 0}));

TEST_F(UpgradeTest, buyingTheLevelTwiceCosts200Then400LeavesZeroCashAndReachesTheMaximum) {
  Chicken& hen = chicken("Hen1", 1);
  openFromSpot(hen);
  ASSERT_TRUE(upgradePanel->activeSelf());
  // Exactly 200 + 400, so the second purchase is made with cash equal to its price and proves that
  // an exact amount is enough.
  player->cashAmount = 600;

  ASSERT_TRUE(button(*levelRow, "Upgrade/Buy").press());
  EXPECT_EQ(hen.GetLevel(), 2);
  EXPECT_EQ(player->cashAmount, 400);
  EXPECT_EQ(prefs().getInt("TotalCash"), 400) << "stored at once, not a second later";
  EXPECT_EQ(text(*levelRow, "Value").text, "Lv2    Lv3");
  EXPECT_EQ(text(*levelRow, "Upgrade/Price").text, "400");
  EXPECT_TRUE(upgradePanel->activeSelf()) << "the panel stays open after a purchase";

  ASSERT_TRUE(button(*levelRow, "Upgrade/Buy").press());
  EXPECT_EQ(hen.GetLevel(), 3);
  EXPECT_EQ(player->cashAmount, 0);
  EXPECT_EQ(prefs().getInt("TotalCash"), 0);
  EXPECT_EQ(text(*levelRow, "Value").text, "Lv3");
  EXPECT_TRUE(shown(*levelRow, "Max"));
  EXPECT_FALSE(shown(*levelRow, "Upgrade"));

  player->cashAmount = 1000;
  // Called directly because the Buy button is hidden by now. With 1000 in cash only the check for
  // the maximum can stop the sale, and the panel staying open tells this case from a refusal for
  // lack of cash.
  rowOf(*levelRow).Upgrade();
  EXPECT_EQ(player->cashAmount, 1000) << "nothing is bought at the maximum";
  EXPECT_TRUE(upgradePanel->activeSelf());
  EXPECT_EQ(text(*speedRow, "Value").text, "7s    6s") << "the other row is untouched";
}

TEST_F(UpgradeTest, aSpeedStepShortensTheChickensLayingIntervalForItsPrice) {
  // Speed step 2 means a 5s interval, and its next step costs 600: 650 leaves 50, and the interval
  // drops to 4s.
  Chicken& hen = chicken("Hen1", 1, 2);
  openDirectly(*upgradePanel, hen);
  player->cashAmount = 650;
  ASSERT_TRUE(button(*speedRow, "Upgrade/Buy").press());
  EXPECT_EQ(hen.GetSpeed(), 4);
  // The getter and the field are both checked, so a purchase that updates just one of them fails.
  EXPECT_EQ(hen.currSpeed, 4);
  EXPECT_EQ(player->cashAmount, 50);
  EXPECT_EQ(text(*speedRow, "Value").text, "4s    3s");
  EXPECT_EQ(text(*speedRow, "Upgrade/Price").text, "800");
}

class TooLittleCash : public PanelWorld, public ::testing::WithParamInterface<const char*> {};

TEST_P(TooLittleCash, oneCashShortOfThePriceThePressClosesThePanelAndBuysNothing) {
  // The two rows share a price here so that one amount of cash, 399, is one short for either
  // parameter.
  Chicken& hen = chicken("Hen1", 2, 1);  // both steps cost 400
  openDirectly(*upgradePanel, hen);
  GameObject& r = *upgradePanel->findChild(GetParam());
  player->cashAmount = 399;
  // Gives the stored total a known value that matches the cash, so a sale written to the store
  // would show as a change.
  prefs().setInt("TotalCash", 399);
  UiButton& buy = button(r, "Upgrade/Buy");
  EXPECT_TRUE(buy.interactable) << "the buy button stays pressable: pressing it closes the panel";
  ASSERT_TRUE(buy.press());
  EXPECT_FALSE(upgradePanel->activeSelf());
  EXPECT_EQ(player->cashAmount, 399);
  EXPECT_EQ(prefs().getInt("TotalCash"), 399);
  EXPECT_EQ(hen.GetLevel(), 2);
  // GetSpeed answers in seconds: 6 is still speed step 1, as it was set up.
  EXPECT_EQ(hen.GetSpeed(), 6);
}

INSTANTIATE_TEST_SUITE_P(Rows, TooLittleCash, ::testing::Values("Level", "Speed"));

TEST_F(UpgradeTest, theFreeButtonIsHiddenAgainAtEveryOpening) {
  Chicken& hen = chicken("Hen1", 1);
  openDirectly(*upgradePanel, hen);
  EXPECT_FALSE(shown(*levelRow, "Free"));
  // Shown by hand, because a button that was already hidden could not prove that opening the panel
  // hides it.
  levelRow->findChild("Free")->setActive(true);
  upgradePanel->setActive(false);
  openDirectly(*upgradePanel, hen);
  EXPECT_FALSE(shown(*levelRow, "Free"));
}

// --- Opened for another chicken ----------------------------------------------------------------

TEST_F(UpgradeTest, reopenedFromAnotherChickensSpotWhileOpenThePanelShowsAndChargesThatChicken) {
  Chicken& first = chicken("Hen1", 1, 0, 0, -4);
  Chicken& second = chicken("Hen2", 2, 3, 0, 4);
  openFromSpot(first);
  ASSERT_TRUE(upgradePanel->activeSelf());
  EXPECT_EQ(text(*levelRow, "Upgrade/Price").text, "200");
  openFromSpot(second);  // nothing closed the panel in between
  // Everything below depends on the second hen having become the current one, so the test stops
  // here if it has not.
  ASSERT_EQ(player->currChicken.get(), &second);
  EXPECT_EQ(text(*levelRow, "Value").text, "Lv2    Lv3");
  EXPECT_EQ(text(*levelRow, "Upgrade/Price").text, "400");
  EXPECT_EQ(text(*speedRow, "Upgrade/Price").text, "800");

  player->cashAmount = 1000;
  ASSERT_TRUE(button(*levelRow, "Upgrade/Buy").press());
  // Had the row kept the first hen's price of 200, 800 would be left instead of 600.
  EXPECT_EQ(player->cashAmount, 600) << "charged the price shown, the second chicken's";
  EXPECT_EQ(second.GetLevel(), 3);
  EXPECT_EQ(first.GetLevel(), 1);
}

TEST_F(UpgradeTest, whenTheChickenActedOnChangesUnderAnOpenPanelThePanelFollowsBeforeItSellsAnything) {
  Chicken& first = chicken("Hen1", 1, 0, 0, -4);
  Chicken& second = chicken("Hen2", 2, 0, 0, 4);
  openDirectly(*upgradePanel, first);
  // Enough for either hen's step, so a press that buys nothing cannot be put down to missing cash.
  player->cashAmount = 1000;
  // As when the revival panel is opened for another chicken while this one is open.
  player->currChicken = &second;
  // No frame has run since the current chicken changed, so the row still holds the first hen's
  // price of 200. The press has to notice the mismatch and reload instead of charging a price the
  // player did not see for this hen.
  ASSERT_TRUE(button(*levelRow, "Upgrade/Buy").press());
  EXPECT_EQ(player->cashAmount, 1000) << "a press before the row caught up buys nothing";
  EXPECT_EQ(text(*levelRow, "Upgrade/Price").text, "400") << "but shows the chicken acted on";
  ASSERT_TRUE(button(*levelRow, "Upgrade/Buy").press());
  EXPECT_EQ(player->cashAmount, 600);
  EXPECT_EQ(second.GetLevel(), 3);

  player->currChicken = &first;
  // One frame without a press is enough for both rows to go back to the first hen.
  frames(1);
  EXPECT_EQ(text(*levelRow, "Value").text, "Lv1    Lv2") << "each frame the rows follow";
  EXPECT_EQ(text(*speedRow, "Upgrade/Price").text, "200");
}

// --- The free step ---------------------------------------------------------------------------

TEST_F(UpgradeTest, aRewardGrantsTheStepWithoutCashUnlessTheRowIsAtItsMaximum) {
  // The level row has one step left and the speed row none, so one hen covers both the granted and
  // the refused reward.
  Chicken& hen = chicken("Hen1", 2, 4);
  openDirectly(*upgradePanel, hen);
  // Less than any step costs: the level can only rise if the reward skips the price.
  player->cashAmount = 50;
  rowOf(*levelRow).UpgradeFree();
  EXPECT_EQ(hen.GetLevel(), 3);
  EXPECT_EQ(player->cashAmount, 50);
  EXPECT_TRUE(shown(*levelRow, "Max"));
  rowOf(*levelRow).UpgradeFree();
  rowOf(*speedRow).UpgradeFree();
  EXPECT_EQ(hen.GetLevel(), 3);
  EXPECT_EQ(hen.GetSpeed(), 3);

  rowOf(*levelRow).GetFree();  // without an ad wrapper: nothing
  EXPECT_EQ(player->cashAmount, 50);
}

class UpgradeVideo : public PanelWorld {
 protected:
  // Made as a member, so the ad manager exists before the test body opens the panel.
  AdManager* ads = &makeAds();
};

TEST_F(UpgradeVideo, aVideoWatchedToTheEndUpgradesTheRowsStepWithoutCash) {
  Chicken& hen = chicken("Hen1", 1);
  openDirectly(*upgradePanel, hen);
  player->cashAmount = 0;
  rowOf(*speedRow).GetFree();
  EXPECT_EQ(ads->rewardType, "Upgrade");
  // The manager remembers which row asked, which is how the reward reaches the speed row and
  // leaves the level alone.
  EXPECT_EQ(ads->pendingRewardPanel(AdManager::kUpgrade), &rowOf(*speedRow));
  ASSERT_TRUE(runUntil([&] { return hen.GetSpeed() == 6; }, 8));
  EXPECT_EQ(hen.GetLevel(), 1);
  EXPECT_EQ(player->cashAmount, 0);
  EXPECT_EQ(text(*speedRow, "Value").text, "6s    5s");
  EXPECT_EQ(world.timeScale(), 1.0);
}

TEST_F(UpgradeVideo, aStepBoughtDuringTheVideoIsNotGrantedAgainPastTheMaximum) {
  Chicken& hen = chicken("Hen1", 2);
  openDirectly(*upgradePanel, hen);
  rowOf(*levelRow).GetFree();
  // The video holds the time scale at 0 while it plays, so this wait makes sure the purchase below
  // falls inside it.
  ASSERT_TRUE(runUntil([&] { return world.timeScale() == 0.0; }, 2)) << "the video started";
  player->cashAmount = 400;
  ASSERT_TRUE(button(*levelRow, "Upgrade/Buy").press());
  ASSERT_EQ(hen.GetLevel(), 3);
  ASSERT_TRUE(runUntil([&] { return world.timeScale() == 1.0; }, 8)) << "the video ended";
  // One more frame gives a reward that lands just after time resumes the chance to show up before
  // the level is checked.
  frames(1);
  EXPECT_EQ(hen.GetLevel(), 3);
  EXPECT_EQ(player->cashAmount, 0);
  EXPECT_TRUE(shown(*levelRow, "Max"));
}

// The checker appends to the list it is given, so the same vector has to be empty after two good
// names and hold exactly one entry after the bad one.
TEST_F(UpgradeTest, theCheckerWantsTheRowNamedLevelOrSpeed) {
  std::vector<std::string> problems;
  rowOf(*levelRow).checkContent(problems);
  rowOf(*speedRow).checkContent(problems);
  EXPECT_TRUE(problems.empty());
  levelRow->setName("Colour");
  rowOf(*levelRow).checkContent(problems);
  EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
}  // namespace tw::panels_test
