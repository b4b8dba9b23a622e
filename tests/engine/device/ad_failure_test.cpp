// The simulated ad service's refusals and the lifetimes around its notifications: what fails,
// with which error, and that nothing reaches a listener that is gone.
#include <gtest/gtest.h>

#include <functional>

#include "ad_recorder.h"
#include "engine/reflect/reflect.h"

namespace tw::testing {
namespace {

// Held as a std::string so that "loaded(" + kP builds the expected text directly.
const std::string kP = kPlacement;

// Each test gets its own world with its own ad service. `ads` refers to the service in place at
// the start, so a test that replaces it has to ask `device` again. Tests of calls made before
// initialization simply leave out initialize().
class AdFailures : public ::testing::Test {
 protected:
  void initialize() {
    // One second is enough for the service to answer. Clearing the recorder afterwards drops that
    // answer, so the lists a test compares hold only what the test itself caused.
    wrapper.initialize();
    runFor(world, 1.0);
    wrapper.clear();
  }

  World world;
  DeviceServices& device = DeviceServices::of(world);
  SimulatedAdService& ads = *device.as<SimulatedAdService>();
  AdRecorder wrapper{world};
};

// One way for initialization to fail: how the service is set up, the game id it is given, and the
// notification that must report it.
struct InitCase {
  const char* name;
  std::function<void(SimulatedAdSettings&)> configure;
  std::string gameId;
  std::string expected;
};

// GoogleTest calls this to show the parameter by name, as it cannot print a struct holding a
// std::function in a readable way.
void PrintTo(const InitCase& c, std::ostream* os) { *os << c.name; }

class AdInitFailures : public AdFailures, public ::testing::WithParamInterface<InitCase> {};

TEST_P(AdInitFailures, initializationFailsLaterAndLoadsAreRefused) {
  const InitCase& c = GetParam();
  // The settings have to be in place before initialize is called, as that call is what they are
  // meant to make fail.
  c.configure(ads.settings());
  wrapper.initialize(c.gameId);
  // The video is requested before a frame has run, while initialization is still unanswered. The
  // refusal of the load is therefore expected first, and the initialization's own failure after
  // it.
  wrapper.requestVideo();
  runFor(world, 1.0);
  EXPECT_EQ(wrapper.names(),
            (std::vector<std::string>{"loadFailed(" + kP + ", not initialized)", c.expected}));
  EXPECT_FALSE(ads.isInitialized());
}

// The last case changes no setting: the empty game id alone is the cause, and it gets its own
// error.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdInitFailures,
    ::testing::Values(InitCase{"an unsupported device", [](SimulatedAdSettings& s) { s.supported = false; },
                               "1234567", "initFailed(not supported)"},
                      InitCase{"a service told to fail", [](SimulatedAdSettings& s) { s.initFails = true; },
                               "1234567", "initFailed(internal error)"},
                      InitCase{"an empty game id", [](SimulatedAdSettings&) {}, "",
                               "initFailed(invalid argument)"}));

TEST_F(AdFailures, anUnsupportedServiceSaysSo) {
  EXPECT_TRUE(device.ads()->isSupported());
  // The setting takes effect at once, without a new service or a frame in between.
  ads.settings().supported = false;
  EXPECT_FALSE(device.ads()->isSupported());
}

TEST_F(AdFailures, aLoadBeforeInitializationKeepsTheScriptedOutcomeForTheNextVideo) {
  ads.queueOutcome(AdOutcome::Skipped);
  wrapper.requestVideo();
  runFor(world, 0.5);
  EXPECT_EQ(wrapper.names(), std::vector<std::string>{"loadFailed(" + kP + ", not initialized)"});
  // The refused load never became a video, so it must not use up the scripted outcome. The outcome
  // is still queued here, and the first load after initialization gets it.
  EXPECT_EQ(ads.queuedOutcomes(), 1u);
  initialize();
  wrapper.requestVideo();
  runFor(world, 6.0);
  EXPECT_EQ(wrapper.names().back(), "completed(" + kP + ", skipped)");
}

TEST_F(AdFailures, aServiceThatAcceptsEarlyLoadsServesThem) {
  ads.settings().loadNeedsInitialization = false;
  wrapper.requestVideo();
  // Six seconds cover the 0.3 s load, the frame before the start and the five-second video. The
  // service is never initialized in this test.
  runFor(world, 6.0);
  EXPECT_EQ(wrapper.names().back(), "completed(" + kP + ", completed)");
}

TEST_F(AdFailures, showingWhatWasNeverLoadedFailsBeforeItStarts) {
  initialize();
  device.ads()->show(kP, wrapper);
  device.ads()->show("Other", wrapper);
  // Failures are not reported from inside show. Both wait for the next step and then arrive in the
  // order of the calls.
  EXPECT_TRUE(wrapper.events().empty());
  world.step(kFrame);
  EXPECT_EQ(wrapper.names(),
            (std::vector<std::string>{"showFailed(" + kP + ", not ready)", "showFailed(Other, not ready)"}));
  EXPECT_FALSE(ads.isShowingVideo());
  // Only a video that starts pauses the game, so the time scale is untouched after two refused
  // shows.
  EXPECT_EQ(world.timeScale(), 1);
}

TEST_F(AdFailures, anEmptyPlacementIsRefused) {
  initialize();
  wrapper.requestVideo("");
  runFor(world, 0.5);
  // The placement is printed as given, so an empty one leaves nothing between the bracket and the
  // comma.
  EXPECT_EQ(wrapper.names(), std::vector<std::string>{"loadFailed(, invalid argument)"});
}

TEST_F(AdFailures, twoQuickRequestsLoadTwiceAndTheSecondShowFindsTheFirstOnScreen) {
  initialize();
  wrapper.requestVideo();
  // The second request trails the first by one frame, and so does its load. The first video starts
  // one frame after its own load, just before the second load is reported. The show asked for in
  // that second notification therefore finds a video on screen.
  world.step(kFrame);
  wrapper.requestVideo();
  runFor(world, 6.0);
  EXPECT_EQ(wrapper.names(),
            (std::vector<std::string>{"loaded(" + kP + ")", "started(" + kP + ")", "loaded(" + kP + ")",
                                      "showFailed(" + kP + ", already showing)",
                                      "completed(" + kP + ", completed)"}));
  EXPECT_EQ(ads.loadCalls().size(), 2u);
  EXPECT_EQ(ads.showCalls().size(), 2u);
  EXPECT_EQ(ads.loadedAds(), 0u) << "each show uses up one loaded ad";
  // The second show fails while the first video is paused over the game. That failure must not
  // leave the game paused once the first video has ended.
  EXPECT_EQ(world.timeScale(), 1);
}

TEST_F(AdFailures, theCallsAreRecordedAsMade) {
  wrapper.initialize("abc");
  // The calls are listed as soon as they are made, so no frame has to run before they are checked.
  ASSERT_EQ(ads.initializeCalls().size(), 1u);
  EXPECT_EQ(ads.initializeCalls()[0].gameId, "abc");
  EXPECT_FALSE(ads.initializeCalls()[0].testMode);
  wrapper.requestVideo("Placement_A");
  EXPECT_EQ(ads.loadCalls(), std::vector<std::string>{"Placement_A"});
}

// A wrapper that lives on a game object, as the game's does.
class AdListenerComponent : public Component, public AdLoadListener, public AdShowListener {
  // `log` starts out null and the notifications use it unchecked, so a test must set it before the
  // first one can arrive.
  TW_COMPONENT(AdListenerComponent)
  std::vector<std::string>* log = nullptr;

  void onAdLoaded(const std::string& p) override {
    log->push_back("loaded");
    // The show is asked for from inside the loaded notification, so the service must accept new
    // calls while it is still delivering one.
    DeviceServices::of(world()).ads()->show(p, *this);
  }
  void onAdFailedToLoad(const std::string&, AdLoadError, const std::string&) override {
    log->push_back("loadFailed");
  }
  void onShowStarted(const std::string&) override { log->push_back("started"); }
  void onShowClicked(const std::string&) override { log->push_back("clicked"); }
  void onShowFailed(const std::string&, AdShowError, const std::string&) override {
    log->push_back("showFailed");
  }
  void onShowCompleted(const std::string&, AdCompletion) override { log->push_back("completed"); }
};

TEST_F(AdFailures, aListenerDestroyedBeforeItsAnswerIsNotCalled) {
  initialize();
  std::vector<std::string> log;
  GameObject& holder = world.createObject("AdManager");
  auto& listener = holder.addComponent<AdListenerComponent>();
  listener.log = &log;
  device.ads()->load(kP, listener);
  // No frame has run since the load was asked for, so the answer is still pending when its
  // listener goes away.
  world.destroy(holder);
  wrapper.requestVideo();  // a second listener, still alive, is told as usual
  runFor(world, 6.0);
  // The listener would have written to this log on any call, so an empty log shows that the
  // service dropped the answer.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(wrapper.names().back(), "completed(" + kP + ", completed)");
}

TEST_F(AdFailures, aVideoWhoseListenerIsDestroyedStillPlaysToItsEnd) {
  initialize();
  std::vector<std::string> log;
  GameObject& holder = world.createObject("AdManager");
  auto& listener = holder.addComponent<AdListenerComponent>();
  listener.log = &log;
  device.ads()->load(kP, listener);
  runFor(world, 0.5);
  // Half a second is enough for the 0.3 s load and the start on the next frame, so the listener is
  // destroyed in the middle of the video.
  ASSERT_EQ(log, (std::vector<std::string>{"loaded", "started"}));
  world.destroy(holder);
  runFor(world, 1.0);
  EXPECT_TRUE(ads.isShowingVideo());
  // By now about 6.2 s have passed since the start, well past the five-second video. The log still
  // holds its two early entries, so the end was reported to nobody.
  runFor(world, 5.0);
  EXPECT_FALSE(ads.isShowingVideo());
  EXPECT_EQ(log.size(), 2u);
}

// Replaces the ad service from inside the old service's own notification.
class SwappingListener : public AdLoadListener {
 public:
  explicit SwappingListener(DeviceServices& d) : device(d) {}
  void onAdLoaded(const std::string&) override {
    ++loaded;
    // The service being replaced is the one whose code is calling this method. It has to live
    // until its delivery is done, or it would return into a destroyed object.
    device.setAds(std::make_unique<SimulatedAdService>());
  }
  void onAdFailedToLoad(const std::string&, AdLoadError, const std::string&) override { ++failed; }
  DeviceServices& device;
  int loaded = 0;
  int failed = 0;
};

TEST_F(AdFailures, aServiceReplacedInsideItsOwnNotificationFinishesDeliveringFirst) {
  ads.settings().loadNeedsInitialization = false;
  SwappingListener swapper(device);
  device.ads()->load(kP, swapper);
  device.ads()->load(kP, swapper);  // due in the same frame: delivered by the replaced service
  runFor(world, 0.5);
  EXPECT_EQ(swapper.loaded, 2);
  EXPECT_EQ(swapper.failed, 0);
  // The fixture's `ads` still refers to the replaced service, so the current one is asked for
  // anew. The old service had recorded two loads, so an empty list can only come from another one.
  ASSERT_NE(device.as<SimulatedAdService>(), nullptr);
  EXPECT_TRUE(device.as<SimulatedAdService>()->loadCalls().empty()) << "a fresh service is in";
}

}  // namespace
}  // namespace tw::testing
