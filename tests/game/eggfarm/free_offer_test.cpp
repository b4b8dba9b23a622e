// The egg farm's free buttons and the rewarded-offer wrapper: every outcome of a revival offer,
// an upgrade offer watched to the end, and the reward reaching only the panel that asked last,
// and only while it exists.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/log.h"
#include "engine/store/pref_store.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/egg_player_controller.h"
#include "game/eggfarm/ui_revival.h"
#include "game/eggfarm/ui_upgrade.h"
#include "game/shell/ad_manager.h"
#include "tests/game/shell/ad_fixture.h"

namespace tw {
namespace {

using ad_testing::AdTest;
using ad_testing::kDay;
using ad_testing::kFrame;
using ad_testing::kNow;

// The farm's panels for one chicken: a revival panel and an upgrade panel with a "Level" row.
struct Panels {
  // Both panels are switched off before their components are added, so the tests begin with closed
  // panels and open() is what shows them. The upgrade component sits on the child row "Level", not
  // on the panel itself. The names "Coop" and "Hen" matter too: together they form the prefix of
  // the key that makeDeadHen writes.
  explicit Panels(World& world) {
    GameObject& playerObject = world.createObject("Player");
    player = &playerObject.addComponent<EggPlayerController>();
    GameObject& coop = world.createObject("Coop");
    hen = &world.createObject("Hen", &coop).addComponent<Chicken>();

    GameObject& revivalPanel = world.createObject("Revival");
    revivalPanel.setActive(false);
    revival = &revivalPanel.addComponent<UiRevival>();
    GameObject& upgradePanel = world.createObject("Upgrade");
    upgradePanel.setActive(false);
    upgrade = &world.createObject("Level", &upgradePanel).addComponent<UiUpgrade>();
  }

  // Opens both panels for the hen, as standing on its spot does.
  void open() {
    // The hen is chosen before either panel is shown, so a panel that loads as it comes up already
    // has its chicken.
    player->currChicken = hen;
    revival->gameObject().setActive(true);
    upgrade->gameObject().parent()->setActive(true);
  }

  int henLevel() const { return hen->GetLevel(); }
  bool henAlive() const { return hen->isLiving(); }

  // These point at objects the world owns. Once a test has destroyed the revival panel, `revival`
  // must not be used again.
  EggPlayerController* player;
  Chicken* hen;
  UiRevival* revival;
  UiUpgrade* upgrade;
};

// makeDeadHen has to run before Panels is built, because the hen takes its birth time from the
// store when it starts. Ten days is past the longest life of seven.
class RewardTest : public AdTest {
 protected:
  // A hen born ten days ago: dead at every level (a level-3 hen lives seven days).
  void makeDeadHen() { world.prefs().setInt("Coop_Hen_born", static_cast<std::int64_t>(kNow - 10 * kDay)); }
};

// One way an offer can end and what the game must look like afterwards. failsAfterStart only makes
// a difference together with ShowFailed: it decides whether the video breaks off on screen or
// never appears. pausedOnTheWay says whether the time scale was 0 in at least one frame.
struct OutcomeCase {
  const char* name;
  AdOutcome outcome;
  bool failsAfterStart;
  bool rewarded;
  bool pausedOnTheWay;
  const char* logged;  // null: nothing logged
};

// GoogleTest finds this overload by the parameter's type and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class OfferOutcomeTest : public RewardTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OfferOutcomeTest, ResumesTheGameAndRewardsOnlyAVideoWatchedToTheEnd) {
  const OutcomeCase& c = GetParam();
  makeDeadHen();
  Panels panels(world);
  AdManager& ads = readyAds();
  panels.open();
  run(0.1);
  ASSERT_FALSE(panels.henAlive());
  // The setting and the outcome go in before the press, since the press is what starts the load
  // that uses them up.
  service().settings().showFailsAfterStart = c.failsAfterStart;
  service().queueOutcome(c.outcome);
  const int cash = panels.player->cashAmount;

  // Capturing begins just before the press, so messages from the set-up cannot satisfy the check
  // at the end.
  LogCapture log;
  panels.revival->GetFree();
  EXPECT_EQ(ads.rewardType, "Revival");
  bool paused = false;
  // Steps frame by frame and looks after each one: the pause is over again when the loop ends, so
  // a single check afterwards would miss it.
  for (int i = 0; i < 8 * 60; ++i) {
    world.step(kFrame);
    paused = paused || world.timeScale() == 0;
  }

  EXPECT_EQ(paused, c.pausedOnTheWay);
  EXPECT_EQ(world.timeScale(), 1);
  EXPECT_TRUE(musicPlaying());
  EXPECT_EQ(panels.henAlive(), c.rewarded);
  EXPECT_EQ(panels.revival->gameObject().activeSelf(), !c.rewarded) << "a revival closes the panel";
  EXPECT_EQ(panels.player->cashAmount, cash) << "no cash is ever taken";
  // Just the failing outcomes name a message to look for. When it is missing, the whole captured
  // text is printed.
  if (c.logged) {
    EXPECT_TRUE(log.contains(c.logged)) << log.text();
  }
}

// The last argument turns each case's name into the end of the test's name, which is why the names
// are unique and have underscores instead of spaces.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, OfferOutcomeTest,
    ::testing::Values(
        OutcomeCase{"completed", AdOutcome::Completed, false, true, true, nullptr},
        OutcomeCase{"skipped", AdOutcome::Skipped, false, false, true, nullptr},
        OutcomeCase{"unknown", AdOutcome::Unknown, false, false, true, nullptr},
        OutcomeCase{"load_failed", AdOutcome::LoadFailed, false, false, false,
                    "onAdFailedToLoad: placement Rewarded_Android"},
        OutcomeCase{"show_failed_before_start", AdOutcome::ShowFailed, false, false, false, "onShowFailed"},
        // The video broke off after it started: the game must not stay paused.
        OutcomeCase{"show_failed_after_start", AdOutcome::ShowFailed, true, false, true, "onShowFailed"}),
    [](const auto& info) { return std::string(info.param.name); });

// With nothing stored the hen starts at level 1, and the player starts with no cash. Level 2 with
// the cash still at 0 shows that the step was applied without being charged.
TEST_F(RewardTest, AnUpgradeVideoWatchedToTheEndAppliesThePanelsStep) {
  Panels panels(world);
  AdManager& ads = readyAds();
  panels.open();
  run(0.1);
  ASSERT_EQ(panels.henLevel(), 1);
  panels.upgrade->GetFree();
  EXPECT_EQ(ads.rewardType, "Upgrade");
  run(7);
  EXPECT_EQ(panels.henLevel(), 2);
  EXPECT_EQ(panels.player->cashAmount, 0);
}

// Both panels ask before any video has ended, so the upgrade request replaces the revival as the
// kind to reward. Ten seconds leave room for a second grant to show itself: the hen would then be
// at level 3 rather than 2.
TEST_F(RewardTest, TheRewardGoesToTheKindAskedForLast) {
  makeDeadHen();
  Panels panels(world);
  readyAds();
  panels.open();
  run(0.1);
  panels.revival->GetFree();
  panels.upgrade->GetFree();
  run(10);
  EXPECT_FALSE(panels.henAlive()) << "not revived";
  EXPECT_EQ(panels.henLevel(), 2) << "upgraded, and only once";
}

TEST_F(RewardTest, TwoQuickPressesLoadTwiceAndTheSecondShowNeverResumesTheGameUnderTheFirst) {
  Panels panels(world);
  readyAds();
  panels.open();
  run(0.1);
  panels.upgrade->GetFree();
  panels.upgrade->GetFree();
  EXPECT_EQ(service().loadCalls().size(), 2u);
  run(1);
  // Both loaded and both were asked to show; the second could not, as a video was on screen.
  EXPECT_EQ(service().showCalls().size(), 2u);
  // One second in, the first video is still playing and the second show has already failed. If
  // that failure resumed the game, the time scale would be 1 and the music would be back under a
  // running video.
  ASSERT_TRUE(service().isShowingVideo());
  EXPECT_EQ(world.timeScale(), 0);
  EXPECT_FALSE(musicPlaying());
  run(6);
  EXPECT_EQ(world.timeScale(), 1);
  EXPECT_EQ(panels.henLevel(), 2);
}

TEST_F(RewardTest, ACompletedVideoOfAnotherPlacementGrantsNothing) {
  Panels panels(world);
  AdManager& ads = readyAds();
  panels.open();
  run(0.1);
  // The reward is registered by hand and its panel exists, so the placement is the one thing left
  // that can hold the upgrade back.
  ads.SetPendingReward(AdManager::kUpgrade, *panels.upgrade, [&] { panels.upgrade->UpgradeFree(); });
  service().load("Interstitial", ads);
  run(7);
  // Proves that the video really was shown; otherwise the unchanged level would say nothing about
  // placements.
  EXPECT_EQ(service().showCalls(), std::vector<std::string>{"Interstitial"});
  EXPECT_EQ(world.timeScale(), 1);
  EXPECT_EQ(panels.henLevel(), 1);
}

TEST_F(RewardTest, AfterAFailedLoadTheFreeButtonCanBePressedAgain) {
  Panels panels(world);
  readyAds();
  panels.open();
  run(0.1);
  // The queued failure is used up by the first press. The second press finds no outcome queued,
  // and its video runs to the end and grants the step.
  service().queueOutcome(AdOutcome::LoadFailed);
  panels.upgrade->GetFree();
  run(7);
  EXPECT_EQ(panels.henLevel(), 1);
  panels.upgrade->GetFree();
  run(7);
  EXPECT_EQ(panels.henLevel(), 2);
}

// Both rewards are pending with living panels and the event is raised directly, without a video.
// In the loop nothing but the spelling of the kind can stop a grant, so kinds are matched exactly,
// case included.
TEST_F(RewardTest, AnUnknownOrMissingRewardKindGrantsNothing) {
  makeDeadHen();
  Panels panels(world);
  AdManager& ads = readyAds();
  panels.open();
  run(0.1);
  ads.SetPendingReward(AdManager::kRevival, *panels.revival, [&] { panels.revival->RevivalFree(); });
  ads.SetPendingReward(AdManager::kUpgrade, *panels.upgrade, [&] { panels.upgrade->UpgradeFree(); });
  for (const char* kind : {"revival", "UPGRADE", ""}) {
    ads.rewardType = kind;
    ads.OnRewardedVideoEvent();
  }
  // The revival panel is gone: its reward is missing.
  world.destroy(panels.revival->gameObject());
  run(0.1);
  // The kind is now spelled correctly, but the callback would reach through a pointer to the
  // destroyed panel. The panel handed to SetPendingReward is what lets the wrapper tell that the
  // callback must not run.
  ads.rewardType = "Revival";
  ads.OnRewardedVideoEvent();
  EXPECT_FALSE(panels.henAlive());
  EXPECT_EQ(panels.henLevel(), 1);
}

TEST_F(RewardTest, ARevivalPanelDestroyedWhileItsVideoPlaysRevivesNothing) {
  makeDeadHen();
  Panels panels(world);
  readyAds();
  panels.open();
  run(0.1);
  panels.revival->GetFree();
  run(1);
  ASSERT_TRUE(service().isShowingVideo());
  // The panel goes away in the middle of the video. The video still plays out and the game must
  // resume, although nobody is left to take the reward.
  world.destroy(panels.revival->gameObject());
  run(7);
  EXPECT_FALSE(service().isShowingVideo());
  EXPECT_FALSE(panels.henAlive());
  EXPECT_EQ(world.timeScale(), 1);
}

}  // namespace
}  // namespace tw
