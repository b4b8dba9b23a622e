// The world's platform features: the defaults, replacing them, and the clock they answer on.
#include <gtest/gtest.h>

#include "ad_recorder.h"
#include "engine/device/recording_vibrator.h"
#include "engine/device/scripted_tracking_prompt.h"
#include "engine/device/simulated_review_service.h"

namespace tw::testing {
namespace {

// Checks the platform feature slots of a world and the time base they work on. Each test takes
// DeviceServices from its own world and reads a feature through its interface getter, or through
// as<T>() where it needs the concrete double's records. Requests come first and the world is
// stepped afterwards, because answers arrive in later frames. The last test follows a scripted
// tracking prompt from undetermined to a stored answer.
TEST(DeviceServicesSetup, aNewWorldHasTheHeadlessFeaturesAndNoTrackingPrompt) {
  World world;
  DeviceServices& device = DeviceServices::of(world);
  // Both ways of reaching the service must give one instance, or a feature set through one would
  // be missing from the other.
  EXPECT_EQ(&device, &world.ensureService<DeviceServices>());
  EXPECT_NE(device.as<RecordingVibrator>(), nullptr);
  EXPECT_NE(device.as<SimulatedAdService>(), nullptr);
  EXPECT_NE(device.as<SimulatedReviewService>(), nullptr);
  EXPECT_EQ(device.trackingPrompt(), nullptr);
  EXPECT_EQ(device.as<ScriptedTrackingPrompt>(), nullptr);
}

TEST(DeviceServicesSetup, aNullFeatureIsAbsent) {
  World world;
  DeviceServices& device = DeviceServices::of(world);
  device.setVibrator(nullptr);
  device.setAds(nullptr);
  device.setReview(nullptr);
  EXPECT_EQ(device.vibrator(), nullptr);
  EXPECT_EQ(device.ads(), nullptr);
  EXPECT_EQ(device.review(), nullptr);
  runFor(world, 0.1);  // frames go on without them
}

// Made late in a run, the service must still time its answers from the current frame, not from
// the start of the world.
TEST(DeviceServicesClock, aServiceMadeLateInARunTimesItsAnswersFromNow) {
  World world;
  runFor(world, 10.0);
  AdRecorder wrapper(world);
  wrapper.initialize();
  // One step is enough to expose a clock that began at zero: an answer due at 0.5 would be long
  // overdue at 10.0, while the right due time is near 10.5.
  world.step(kFrame);
  EXPECT_TRUE(wrapper.events().empty()) << "answered at once: the clock started at zero";
  runFor(world, 0.5);
  ASSERT_EQ(wrapper.names(), std::vector<std::string>{"initComplete"});
  EXPECT_NEAR(wrapper.events()[0].unscaled, 10.5, kFrame);
}

TEST(DeviceServicesClock, anInstalledFeatureStartsOnTheCurrentClock) {
  World world;
  DeviceServices& device = DeviceServices::of(world);
  runFor(world, 3.0);
  auto vibrator = std::make_unique<RecordingVibrator>();
  // Taken before the move below. Handing over the unique_ptr leaves the object at the same
  // address, so the reference stays usable while the service owns it.
  RecordingVibrator& installed = *vibrator;
  device.setVibrator(std::move(vibrator));
  // No frame runs between installing and vibrating, so the stamp can match the world's clock only
  // if the vibrator was given the time on installation.
  device.vibrator()->vibrate(20);
  ASSERT_EQ(installed.count(), 1u);
  EXPECT_DOUBLE_EQ(installed.vibrations()[0].unscaledTime, world.time().unscaledTime);
}

TEST(DeviceServicesClock, aHandlerThatVibratesRecordsTheFrameItRunsIn) {
  World world;
  DeviceServices& device = DeviceServices::of(world);
  device.setReview(std::make_unique<SimulatedReviewService>());
  device.review()->createClient();
  device.review()->requestReviewFlow(
      [&](const ReviewResult&, const ReviewInfo&) { device.vibrator()->vibrate(20); });
  runFor(world, 1.0);
  const auto& v = device.as<RecordingVibrator>()->vibrations();
  ASSERT_EQ(v.size(), 1u);
  // Asked at 0 with a 0.5 s delay, the handler runs near 0.5. A stamp near 1.0 would be the end of
  // the run instead.
  EXPECT_NEAR(v[0].unscaledTime, 0.5, kFrame);
}

TEST(TrackingPromptDouble, thePlayerIsAskedOnceAndLaterRequestsHearTheStoredAnswer) {
  World world;
  DeviceServices& device = DeviceServices::of(world);
  device.setTrackingPrompt(std::make_unique<ScriptedTrackingPrompt>(TrackingStatus::Authorized));
  TrackingPrompt& prompt = *device.trackingPrompt();
  auto& scripted = *device.as<ScriptedTrackingPrompt>();
  EXPECT_EQ(prompt.status(), TrackingStatus::NotDetermined);

  std::vector<TrackingStatus> answers;
  prompt.requestAuthorization([&](TrackingStatus s) { answers.push_back(s); });
  runFor(world, 0.5);
  prompt.requestAuthorization([&](TrackingStatus s) { answers.push_back(s); });  // prompt still up
  EXPECT_TRUE(answers.empty());
  runFor(world, 2.0);
  // One prompt settles both requests, the one that opened it and the one made 0.5 s later while it
  // was still up.
  EXPECT_EQ(answers, (std::vector<TrackingStatus>{TrackingStatus::Authorized, TrackingStatus::Authorized}));
  EXPECT_EQ(prompt.status(), TrackingStatus::Authorized);

  scripted.setAnswer(TrackingStatus::Denied);
  prompt.requestAuthorization([&](TrackingStatus s) { answers.push_back(s); });
  EXPECT_EQ(answers.size(), 2u) << "not inside the call";
  world.step(kFrame);
  EXPECT_EQ(answers.back(), TrackingStatus::Authorized) << "the first answer stands";
  // Requests are counted even when no prompt is shown: three were made, but only the first put a
  // prompt on screen.
  EXPECT_EQ(scripted.requests(), 3);
  EXPECT_EQ(scripted.promptsShown(), 1);
}

}  // namespace
}  // namespace tw::testing
