// The rewarded-offer wrapper against the simulated advertising service: start-up and the
// consent request, the paused game during a video, and the reward a panel hands over reaching
// that panel only. The egg farm's panels asking for offers are tested with the farm.
#include "game/shell/ad_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/device/scripted_tracking_prompt.h"
#include "engine/platform/log.h"
#include "engine/store/pref_store.h"
#include "tests/game/shell/ad_fixture.h"

namespace tw {
namespace {

using ad_testing::AdTest;
using ad_testing::kFrame;
using ad_testing::kPlacement;

// Counts the frames in which game time moved, to see the pause.
class GameClockProbe : public Component {
  TW_COMPONENT(GameClockProbe)
  int ticks = 0;
  void Start() override { startSequence(Tick()); }
  // The loop never ends by itself. It goes on once per frame while game time moves, so ticks
  // stands still while the time scale is 0, which is how the tests see the pause.
  Task Tick() {
    while (true) {
      co_await nextFrame();
      ++ticks;
    }
  }
};

// --- Start-up ----------------------------------------------------------------------------------

TEST_F(AdTest, TakesTheAndroidSettingsRenamesItsObjectAndInitialisesWithTestModeOff) {
  AdManager& ads = makeAds();
  EXPECT_EQ(AdManager::instance, &ads);
  EXPECT_EQ(ads.gameID, "android-game");
  EXPECT_EQ(ads.rewardVideoAdId, kPlacement);
  // The instance and the Android ids are in place once the object is adopted. The rename and the
  // call to the service come with the first step.
  world.step(kFrame);
  EXPECT_EQ(ads.gameObject().name(), "AdManager");
  ASSERT_EQ(service().initializeCalls().size(), 1u);
  EXPECT_EQ(service().initializeCalls()[0].gameId, "android-game");
  EXPECT_FALSE(service().initializeCalls()[0].testMode);
  EXPECT_FALSE(ads.isInitialized) << "only once the service says so";
  // The service answers some time after the call, so readiness needs more frames.
  run(1);
  EXPECT_TRUE(ads.isInitialized);
}

TEST_F(AdTest, OnAnUnsupportedDeviceNothingIsInitialisedButOffersStillGoToTheService) {
  // The device is marked unsupported before the wrapper exists, because its start-up decides
  // whether to initialise.
  service().settings().supported = false;
  ATTConsentView& view = makeConsent();
  // The prompt and the consent view are both present, so the view can stay hidden only because the
  // wrapper never became ready.
  DeviceServices::of(world).setTrackingPrompt(std::make_unique<ScriptedTrackingPrompt>());
  AdManager& ads = makeAds();
  run(2);
  EXPECT_TRUE(service().initializeCalls().empty());
  EXPECT_FALSE(ads.isInitialized);
  EXPECT_FALSE(view.gameObject().activeSelf()) << "the consent request is never made";
  ads.ShowRewardVideo();
  EXPECT_EQ(service().loadCalls(), std::vector<std::string>{kPlacement});
}

TEST_F(AdTest, AFailedInitialisationIsLoggedWithItsMessageAndLeavesTheWrapperUninitialised) {
  service().settings().initFails = true;
  // The capture starts before the wrapper, so that messages from its start-up are included.
  LogCapture log;
  AdManager& ads = makeAds();
  run(2);
  EXPECT_FALSE(ads.isInitialized);
  EXPECT_TRUE(log.contains("onInitializationFailed")) << log.text();
  EXPECT_TRUE(log.contains("simulated initialization failure")) << log.text();
}

TEST_F(AdTest, ReadinessAsksForTrackingConsentWithTheHudsView) {
  ATTConsentView& view = makeConsent();
  DeviceServices::of(world).setTrackingPrompt(std::make_unique<ScriptedTrackingPrompt>());
  makeAds();
  // After 0.2 s the service has not reported readiness yet, so the view is still hidden. By 1.2 s
  // it has, and the wrapper has made the request.
  run(0.2);
  EXPECT_FALSE(view.gameObject().activeSelf());
  run(1);
  EXPECT_TRUE(view.gameObject().activeSelf()) << "a platform with a prompt explains it first";
}

TEST_F(AdTest, OnThePlatformWithoutATrackingPromptReadinessShowsNothing) {
  ATTConsentView& view = makeConsent();
  // The view and the request object exist but no prompt is installed, so a ready wrapper must
  // still leave the screen hidden.
  AdManager& ads = makeAds();
  run(2);
  EXPECT_TRUE(ads.isInitialized);
  EXPECT_FALSE(view.gameObject().activeSelf());
}

TEST_F(AdTest, ReadinessWithoutHudOrConsentObjectIsNoCrash) {
  AdManager& ads = makeAds();
  run(2);
  EXPECT_TRUE(ads.isInitialized);
}

TEST_F(AdTest, AnOfferBeforeInitialisationGoesToTheServiceUnchanged) {
  AdManager& ads = makeAds();
  LogCapture log;
  // No frame has run yet, so the wrapper is not initialised. The load request is passed on at
  // once, and its failure is logged in a later frame.
  ads.ShowRewardVideo();
  EXPECT_EQ(service().loadCalls(), std::vector<std::string>{kPlacement});
  run(2);
  EXPECT_TRUE(log.contains("onAdFailedToLoad")) << "this service wants to be initialised first";
}

// --- The paused game -----------------------------------------------------------------------------

TEST_F(AdTest, WhileAVideoPlaysGameTimeStandsStillAndTheMusicIsPaused) {
  AdManager& ads = readyAds();
  auto& probe = world.createObject("Probe").addComponent<GameClockProbe>();
  // A scale other than 1 tells the two behaviours apart: restoring the old value would give 0.5
  // after the video.
  world.setTimeScale(0.5);
  ads.ShowRewardVideo();
  run(0.5);
  ASSERT_TRUE(service().isShowingVideo());
  EXPECT_EQ(world.timeScale(), 0);
  EXPECT_FALSE(musicPlaying());
  const int ticks = probe.ticks;
  run(2);
  EXPECT_EQ(probe.ticks, ticks) << "sequences are frozen";
  // The video ends within 6.5 s of the offer although the time scale is 0 meanwhile, so its length
  // must not depend on game time.
  run(4);
  EXPECT_FALSE(service().isShowingVideo());
  EXPECT_EQ(world.timeScale(), 1) << "always 1, not what it was before";
  EXPECT_TRUE(musicPlaying());
  run(0.5);
  EXPECT_GT(probe.ticks, ticks);
}

TEST_F(AdTest, WithTheSoundSettingOffTheMusicStaysSilentAfterAVideo) {
  AdManager& ads = readyAds();
  // readyAds has started the music, so it is stopped here and the setting saved as "Off". Resuming
  // after the video must respect that setting.
  sound->PauseBG();
  world.prefs().setString("SoundState", "Off");
  ads.ShowRewardVideo();
  run(7);
  EXPECT_EQ(world.timeScale(), 1);
  EXPECT_FALSE(musicPlaying());
}

TEST_F(AdTest, WithoutASoundManagerAVideoStillPausesAndResumesTheGame) {
  // readyAds would create a sound manager, so the wrapper is built directly. musicPlaying cannot
  // be used in this test, as it goes through the sound pointer, which is null here.
  AdManager& ads = makeAds();
  run(1);
  ads.ShowRewardVideo();
  run(1);
  EXPECT_EQ(world.timeScale(), 0);
  run(6);
  EXPECT_EQ(world.timeScale(), 1);
}

TEST_F(AdTest, TheInstanceIsClearedWhenTheWrapperGoes) {
  AdManager& ads = makeAds();
  // Panels reach the wrapper through the static instance, so a pointer left behind would be used
  // after the object is gone.
  world.destroy(ads.gameObject());
  run(0.1);
  EXPECT_EQ(AdManager::instance, nullptr);
}

// --- The reward a panel hands over ---------------------------------------------------------------

// A level's panel with a free button: it counts the rewards it was granted.
class AskingPanel : public Component {
  TW_COMPONENT(AskingPanel)
  int granted = 0;
  void GetFree(std::string_view kind) {
    // The reward is registered before the video is requested, so it is in place whenever the
    // outcome arrives. The callback captures this, and the panel is passed as owner so that the
    // wrapper can drop the callback when the panel is destroyed.
    AdManager::instance->SetPendingReward(kind, *this, [this] { ++granted; });
    AdManager::instance->ShowRewardVideo();
  }
};

struct GrantCase {
  const char* name;
  AdOutcome outcome;
  int granted;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const GrantCase& c, std::ostream* os) { *os << c.name; }

// AdTest already derives from Test, so only the parameter interface is added. TestWithParam would
// bring in a second Test base.
class RewardCallbackTest : public AdTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(RewardCallbackTest, RunsOnceForAVideoWatchedToTheEndOnly) {
  readyAds();
  auto& panel = world.createObject("Panel").addComponent<AskingPanel>();
  // The outcome is queued before the panel asks, so that it applies to this request.
  service().queueOutcome(GetParam().outcome);
  panel.GetFree(AdManager::kUpgrade);
  EXPECT_EQ(panel.granted, 0) << "not before the video";
  run(8);
  EXPECT_EQ(panel.granted, GetParam().granted);
  // The game must run at normal speed after every outcome, including a load failure where no video
  // was shown.
  EXPECT_EQ(world.timeScale(), 1);
}

// The row names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Outcomes, RewardCallbackTest,
                         ::testing::Values(GrantCase{"completed", AdOutcome::Completed, 1},
                                           GrantCase{"skipped", AdOutcome::Skipped, 0},
                                           GrantCase{"unknown", AdOutcome::Unknown, 0},
                                           GrantCase{"load_failed", AdOutcome::LoadFailed, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdTest, APanelDestroyedWhileItsVideoPlaysIsNeverCalledAndTheGameStillResumes) {
  AdManager& ads = readyAds();
  auto& panel = world.createObject("Panel").addComponent<AskingPanel>();
  // Counted outside the panel, so that a call after it is gone shows.
  int granted = 0;
  ads.SetPendingReward(AdManager::kRevival, panel, [&granted] { ++granted; });
  ads.ShowRewardVideo();
  run(1);
  ASSERT_TRUE(service().isShowingVideo());
  // The panel goes while the video is on screen. The video still runs to its end, and the wrapper
  // must resume the game without calling the reward.
  world.destroy(panel.gameObject());
  run(7);
  EXPECT_FALSE(service().isShowingVideo());
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(world.timeScale(), 1);
  EXPECT_TRUE(musicPlaying());
}

TEST_F(AdTest, OnlyTheLastPanelToAskIsRewardedWhateverTheKinds) {
  readyAds();
  auto& first = world.createObject("First").addComponent<AskingPanel>();
  auto& second = world.createObject("Second").addComponent<AskingPanel>();
  auto& third = world.createObject("Third").addComponent<AskingPanel>();
  // Two quick presses: the first video completes, the second cannot show beside it.
  first.GetFree(AdManager::kUpgrade);
  // Only one reward is pending at a time. This request replaces the first panel's, so the video
  // started for the first panel pays the second.
  second.GetFree(AdManager::kUpgrade);
  run(8);
  EXPECT_EQ(first.granted, 0) << "the same kind asked for again replaces the asker";
  EXPECT_EQ(second.granted, 1);
  third.GetFree(AdManager::kRevival);
  // Now the kinds differ, and again the later request wins: second goes from 1 to 2 while third
  // stays at 0.
  second.GetFree(AdManager::kUpgrade);
  run(8);
  EXPECT_EQ(third.granted, 0) << "the kind asked for last is granted, not the one before";
  EXPECT_EQ(second.granted, 2);
}

TEST_F(AdTest, AGrantThatAsksForTheNextOfferRunsToItsEnd) {
  AdManager& ads = readyAds();
  auto& panel = world.createObject("Panel").addComponent<AskingPanel>();
  std::string finished;
  // Long enough to live on the heap with its callback, which asking again replaces.
  const std::string note(64, 'n');
  // This callback replaces the pending reward while it is itself running, then reads its own copy
  // of note. The wrapper must keep the running callback alive until it returns, or that read would
  // touch freed memory.
  ads.SetPendingReward(AdManager::kUpgrade, panel, [&, note] {
    ads.SetPendingReward(AdManager::kUpgrade, panel, [&] { finished += "second"; });
    finished = note;
  });
  // The reward event is raised directly, without a video. The first call runs the outer callback
  // and leaves the 64 characters, and the second runs the one registered inside it, which appends
  // "second".
  ads.OnRewardedVideoEvent();
  EXPECT_EQ(finished, note);
  ads.OnRewardedVideoEvent();
  EXPECT_EQ(finished, note + "second");
}

}  // namespace
}  // namespace tw
