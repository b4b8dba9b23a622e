// The rewarded-offer wrapper against the simulated advertising service: start-up and the
// consent request, every outcome of an offer, the paused game during a video, and the reward
// reaching the egg-farm panel that asked for it.
#include "game/shell/ad_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/device/device_services.h"
#include "engine/device/scripted_tracking_prompt.h"
#include "engine/device/simulated_ad_service.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/egg_player_controller.h"
#include "game/eggfarm/ui_revival.h"
#include "game/eggfarm/ui_upgrade.h"
#include "game/shell/att.h"
#include "game/shell/sound_haptic_manager.h"
#include "game/shell/ui_manager.h"

namespace tw {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kNow = 1'700'000'000;
constexpr double kDay = 86400;
const char* const kPlacement = "Rewarded_Android";

// Counts the frames in which game time moved, to see the pause.
class GameClockProbe : public Component {
  TW_COMPONENT(GameClockProbe)
  int ticks = 0;
  void Start() override { startSequence(Tick()); }
  Task Tick() {
    while (true) {
      co_await nextFrame();
      ++ticks;
    }
  }
};

class AdTest : public ::testing::Test {
 protected:
  AdTest() : clock(kNow) {
    world.setClock(&clock);
    world.ensureService<AudioService>().library().add(
        AudioClip("music", 1000, 1, std::vector<std::int16_t>(60000, 1000)));
  }

  SimulatedAdService& service() { return *DeviceServices::of(world).as<SimulatedAdService>(); }

  // The wrapper as content sets it up; `before` may change the service first.
  AdManager& makeAds() {
    auto object = std::make_unique<GameObject>(world, "Ads");
    AdManager& ads = object->addComponent<AdManager>();
    ads.androidGameId = "android-game";
    ads.rewardVideoAdId_android = kPlacement;
    ads.iOSGameId = "ios-game";
    ads.rewardVideoAdId_iOS = "Rewarded_iOS";
    world.adopt(std::move(object));
    return ads;
  }

  SoundHapticManager& makeSound() {
    GameObject& object = world.createObject("Sound");
    auto& music = object.addComponent<AudioSource>();
    music.clip = "music";
    music.loop = true;
    SoundHapticManager& sound = object.addComponent<SoundHapticManager>();
    sound.bgAS = &music;
    return sound;
  }

  // The HUD with its consent view (hidden, as content leaves it) and the consent object.
  ATTConsentView& makeConsent() {
    GameObject& hud = world.createObject("Hud");
    UiManager& ui = hud.addComponent<UiManager>();
    GameObject& view = world.createObject("Consent", &hud);
    view.setActive(false);
    ui.attConsentView = &view.addComponent<ATTConsentView>();
    world.createObject("ATT").addComponent<ATT>();
    return *ui.attConsentView;
  }

  void run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) world.step(kFrame);
  }

  // The ready wrapper, the music playing as after the tap.
  AdManager& readyAds() {
    AdManager& ads = makeAds();
    sound = &makeSound();
    run(1);
    EXPECT_TRUE(ads.isInitialized);
    sound->PlayBG();
    return ads;
  }

  bool musicPlaying() const { return sound->bgAS->isPlaying(); }

  ManualUtcClock clock;
  World world;
  SoundHapticManager* sound = nullptr;
};

// --- Start-up ----------------------------------------------------------------------------------

TEST_F(AdTest, TakesTheAndroidSettingsRenamesItsObjectAndInitialisesWithTestModeOff) {
  AdManager& ads = makeAds();
  EXPECT_EQ(AdManager::instance, &ads);
  EXPECT_EQ(ads.gameID, "android-game");
  EXPECT_EQ(ads.rewardVideoAdId, kPlacement);
  world.step(kFrame);
  EXPECT_EQ(ads.gameObject().name(), "AdManager");
  ASSERT_EQ(service().initializeCalls().size(), 1u);
  EXPECT_EQ(service().initializeCalls()[0].gameId, "android-game");
  EXPECT_FALSE(service().initializeCalls()[0].testMode);
  EXPECT_FALSE(ads.isInitialized) << "only once the service says so";
  run(1);
  EXPECT_TRUE(ads.isInitialized);
}

TEST_F(AdTest, OnAnUnsupportedDeviceNothingIsInitialisedButOffersStillGoToTheService) {
  service().settings().supported = false;
  ATTConsentView& view = makeConsent();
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
  run(0.2);
  EXPECT_FALSE(view.gameObject().activeSelf());
  run(1);
  EXPECT_TRUE(view.gameObject().activeSelf()) << "a platform with a prompt explains it first";
}

TEST_F(AdTest, OnThePlatformWithoutATrackingPromptReadinessShowsNothing) {
  ATTConsentView& view = makeConsent();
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
  ads.ShowRewardVideo();
  EXPECT_EQ(service().loadCalls(), std::vector<std::string>{kPlacement});
  run(2);
  EXPECT_TRUE(log.contains("onAdFailedToLoad")) << "this service wants to be initialised first";
}

// --- The paused game -----------------------------------------------------------------------------

TEST_F(AdTest, WhileAVideoPlaysGameTimeStandsStillAndTheMusicIsPaused) {
  AdManager& ads = readyAds();
  auto& probe = world.createObject("Probe").addComponent<GameClockProbe>();
  world.setTimeScale(0.5);
  ads.ShowRewardVideo();
  run(0.5);
  ASSERT_TRUE(service().isShowingVideo());
  EXPECT_EQ(world.timeScale(), 0);
  EXPECT_FALSE(musicPlaying());
  const int ticks = probe.ticks;
  run(2);
  EXPECT_EQ(probe.ticks, ticks) << "sequences are frozen";
  run(4);
  EXPECT_FALSE(service().isShowingVideo());
  EXPECT_EQ(world.timeScale(), 1) << "always 1, not what it was before";
  EXPECT_TRUE(musicPlaying());
  run(0.5);
  EXPECT_GT(probe.ticks, ticks);
}

TEST_F(AdTest, WithTheSoundSettingOffTheMusicStaysSilentAfterAVideo) {
  AdManager& ads = readyAds();
  sound->PauseBG();
  world.prefs().setString("SoundState", "Off");
  ads.ShowRewardVideo();
  run(7);
  EXPECT_EQ(world.timeScale(), 1);
  EXPECT_FALSE(musicPlaying());
}

TEST_F(AdTest, WithoutASoundManagerAVideoStillPausesAndResumesTheGame) {
  AdManager& ads = makeAds();
  run(1);
  ads.ShowRewardVideo();
  run(1);
  EXPECT_EQ(world.timeScale(), 0);
  run(6);
  EXPECT_EQ(world.timeScale(), 1);
}

// --- Rewards -------------------------------------------------------------------------------------

// The farm's panels for one chicken: a revival panel and an upgrade panel with a "Level" row.
struct Panels {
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
    player->currChicken = hen;
    revival->gameObject().setActive(true);
    upgrade->gameObject().parent()->setActive(true);
  }

  int henLevel() const { return hen->GetLevel(); }
  bool henAlive() const { return hen->isLiving(); }

  EggPlayerController* player;
  Chicken* hen;
  UiRevival* revival;
  UiUpgrade* upgrade;
};

class RewardTest : public AdTest {
 protected:
  // A hen born ten days ago: dead at every level (a level-3 hen lives seven days).
  void makeDeadHen() { world.prefs().setInt("Coop_Hen_born", static_cast<std::int64_t>(kNow - 10 * kDay)); }
};

struct OutcomeCase {
  const char* name;
  AdOutcome outcome;
  bool failsAfterStart;
  bool rewarded;
  bool pausedOnTheWay;
  const char* logged;  // null: nothing logged
};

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
  service().settings().showFailsAfterStart = c.failsAfterStart;
  service().queueOutcome(c.outcome);
  const int cash = panels.player->cashAmount;

  LogCapture log;
  panels.revival->GetFree();
  EXPECT_EQ(ads.rewardType, "Revival");
  bool paused = false;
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
  if (c.logged) {
    EXPECT_TRUE(log.contains(c.logged)) << log.text();
  }
}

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
  ads.rewardType = "Upgrade";
  ads.uiUpgrade = panels.upgrade;
  service().load("Interstitial", ads);
  run(7);
  EXPECT_EQ(service().showCalls(), std::vector<std::string>{"Interstitial"});
  EXPECT_EQ(world.timeScale(), 1);
  EXPECT_EQ(panels.henLevel(), 1);
}

TEST_F(RewardTest, AfterAFailedLoadTheFreeButtonCanBePressedAgain) {
  Panels panels(world);
  readyAds();
  panels.open();
  run(0.1);
  service().queueOutcome(AdOutcome::LoadFailed);
  panels.upgrade->GetFree();
  run(7);
  EXPECT_EQ(panels.henLevel(), 1);
  panels.upgrade->GetFree();
  run(7);
  EXPECT_EQ(panels.henLevel(), 2);
}

TEST_F(RewardTest, AnUnknownOrMissingRewardKindGrantsNothing) {
  makeDeadHen();
  Panels panels(world);
  AdManager& ads = readyAds();
  panels.open();
  run(0.1);
  ads.uiRevival = panels.revival;
  ads.uiUpgrade = panels.upgrade;
  for (const char* kind : {"revival", "UPGRADE", ""}) {
    ads.rewardType = kind;
    ads.OnRewardedVideoEvent();
  }
  ads.rewardType = "Revival";
  ads.uiRevival = nullptr;
  ads.OnRewardedVideoEvent();
  EXPECT_FALSE(panels.henAlive());
  EXPECT_EQ(panels.henLevel(), 1);
}

TEST_F(RewardTest, TheInstanceIsClearedWhenTheWrapperGoes) {
  AdManager& ads = makeAds();
  world.destroy(ads.gameObject());
  run(0.1);
  EXPECT_EQ(AdManager::instance, nullptr);
}

}  // namespace
}  // namespace tw
