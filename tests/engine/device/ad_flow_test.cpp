// The rewarded offer through the simulated ad service, end to end: which notifications come, in
// which order, when, and on which clock, for every scripted outcome.
#include <gtest/gtest.h>

#include "ad_recorder.h"

namespace tw::testing {
namespace {

// One scripted outcome with all that it should cause. The texts in `expected` are compared whole
// and in order, while `endEvent` is only the beginning of the text that ends the offer.
struct FlowCase {
  const char* name;
  AdOutcome outcome;
  bool failsAfterStart;
  std::vector<std::string> expected;  // after "initComplete"
  const char* endEvent;               // the notification that ends the offer
  double endSecondsAfterStart;        // < 0: the video never started
};

// Makes GoogleTest print a case as its sentence, which says what the case promises.
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

const std::string kP = kPlacement;

// The entries are built at startup from kP, which works because variables in one source file are
// initialized in the order they are defined. kP must therefore stay above this table.
const FlowCase kFlows[] = {
    {"a completed video reports loaded, started, then completed after its five seconds",
     AdOutcome::Completed,
     false,
     {"loaded(" + kP + ")", "started(" + kP + ")", "completed(" + kP + ", completed)"},
     "completed",
     5.0},
    {"a skipped video reports completed as skipped when the player skips",
     AdOutcome::Skipped,
     false,
     {"loaded(" + kP + ")", "started(" + kP + ")", "completed(" + kP + ", skipped)"},
     "completed",
     2.0},
    {"a video in the undetermined state completes as unknown",
     AdOutcome::Unknown,
     false,
     {"loaded(" + kP + ")", "started(" + kP + ")", "completed(" + kP + ", unknown)"},
     "completed",
     5.0},
    {"a failed load reports only the failure",
     AdOutcome::LoadFailed,
     false,
     {"loadFailed(" + kP + ", no fill)"},
     "loadFailed",
     -1},
    {"a show that fails before it starts never reports started",
     AdOutcome::ShowFailed,
     false,
     {"loaded(" + kP + ")", "showFailed(" + kP + ", video player error)"},
     "showFailed",
     -1},
    {"a show that breaks after its start reports started, then failed, and never completed",
     AdOutcome::ShowFailed,
     true,
     {"loaded(" + kP + ")", "started(" + kP + ")", "showFailed(" + kP + ", video player error)"},
     "showFailed",
     1.0},
};

class AdFlow : public ::testing::TestWithParam<FlowCase> {
 protected:
  World world;
  DeviceServices& device = DeviceServices::of(world);
  SimulatedAdService& ads = *device.as<SimulatedAdService>();
  AdRecorder wrapper{world};
};

// Finds the first event whose text begins with `prefix`, or null if there is none. "loaded" does
// not match "loadFailed(", as the two differ from the fifth letter on. The pointer leads into the
// recorder's events, so it should not be kept once the recorder is cleared or hears more.
const AdEvent* startingWith(const AdRecorder& r, const std::string& prefix) {
  for (const auto& e : r.events())
    if (e.what.rfind(prefix, 0) == 0) return &e;
  return nullptr;
}

TEST_P(AdFlow, notifiesInOrderLaterAndOnUnscaledTime) {
  const FlowCase& c = GetParam();
  // The outcome is queued before initialization and must still be waiting when the video is
  // requested.
  ads.queueOutcome(c.outcome);
  ads.settings().showFailsAfterStart = c.failsAfterStart;

  wrapper.initialize();
  EXPECT_TRUE(wrapper.events().empty()) << "nothing may be reported before a frame has run";
  runFor(world, 1.0);
  ASSERT_EQ(wrapper.names(), std::vector<std::string>{"initComplete"});
  // Initialization takes half a second of unscaled time, and its answer can only come on a frame,
  // hence the tolerance of one frame.
  EXPECT_NEAR(wrapper.events()[0].unscaled, 0.5, kFrame);
  EXPECT_TRUE(ads.isInitialized());

  wrapper.clear();
  // The time and frame are noted before the request, so the first answer can be measured from the
  // moment of asking.
  const double askedAt = world.time().unscaledTime;
  const std::int64_t askedFrame = world.time().frameCount;
  wrapper.requestVideo();
  EXPECT_TRUE(wrapper.events().empty());
  // Eight seconds are more than the longest case needs: 0.3 s to load, a frame to start and 5 s of
  // video. Anything reported too often or too late would show up in the list.
  runFor(world, 8.0);

  EXPECT_EQ(wrapper.names(), c.expected);
  ASSERT_FALSE(wrapper.events().empty());
  const AdEvent& first = wrapper.events().front();
  EXPECT_GT(first.frame, askedFrame);
  // With the check below this allows exactly one frame: the first whose time reaches 0.3 s after
  // the request. The 1e-9 absorbs rounding in the summed frame times.
  EXPECT_GE(first.unscaled, askedAt + 0.3 - 1e-9) << "the load takes its 0.3 s";
  EXPECT_LT(first.unscaled, askedAt + 0.3 + kFrame);

  const AdEvent* loaded = startingWith(wrapper, "loaded");
  const AdEvent* started = startingWith(wrapper, "started");
  const AdEvent* end = startingWith(wrapper, c.endEvent);
  ASSERT_NE(end, nullptr);
  // The case with a failed load has no loaded event and skips this. Every other case expects at
  // least one more event after it, so index 1 is the answer to the show, whether started or
  // failed.
  if (loaded) {
    // The show was asked for inside the loaded notification: its answer waits a frame.
    const AdEvent& next = wrapper.events()[1];
    EXPECT_EQ(next.frame, loaded->frame + 1) << next.what;
  }
  if (c.endSecondsAfterStart < 0) {
    EXPECT_EQ(started, nullptr);
    EXPECT_EQ(world.timeScale(), 1) << "a video that never started leaves the game running";
  } else {
    ASSERT_NE(started, nullptr);
    // The length is measured on the unscaled clock from start to end: about 5 s for a completed
    // video, 2 s for a scripted skip and 1 s for one that breaks.
    EXPECT_NEAR(end->unscaled - started->unscaled, c.endSecondsAfterStart, kFrame + 1e-9);
    // Paused from "show started" on: the video still ended, on real time alone.
    EXPECT_DOUBLE_EQ(end->scaled, started->scaled);
  }
  EXPECT_FALSE(ads.isShowingVideo());
  // Nothing is left over in any case: a failed load adds no ad, and a show uses up its ad even
  // when it fails.
  EXPECT_EQ(ads.loadedAds(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdFlow, ::testing::ValuesIn(kFlows));

// Every test here begins with an initialized service and an empty recorder. Settings and outcomes
// can still be changed before startVideo, which is when the video is requested.
class AdVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    wrapper.initialize();
    runFor(world, 1.0);
    wrapper.clear();
  }
  // Runs until the video has started (the load and the next frame).
  void startVideo() {
    wrapper.requestVideo();
    runFor(world, 0.3 + 2 * kFrame);
    // A failed ASSERT only leaves this helper and not the test that called it, so the checks after
    // the call still run.
    ASSERT_NE(wrapper.find(std::string("started(") + kPlacement + ")"), nullptr);
  }

  World world;
  DeviceServices& device = DeviceServices::of(world);
  SimulatedAdService& ads = *device.as<SimulatedAdService>();
  AdRecorder wrapper{world};
};

TEST_F(AdVideo, theVideoShowsItsProgressOnRealTimeWhileTheGameIsPaused) {
  startVideo();
  EXPECT_TRUE(ads.isShowingVideo());
  EXPECT_EQ(ads.videoPlacement(), kPlacement);
  EXPECT_EQ(world.timeScale(), 0);
  // The scaled clock is compared exactly further down, because at time scale 0 a frame adds
  // nothing to it.
  const double pausedAt = world.time().time;
  runFor(world, 2.5);
  // 2.5 of 5 seconds is a progress of 0.5. The video started up to two frames before this
  // measurement began, which shifts the result by at most two frames divided by five seconds.
  EXPECT_NEAR(ads.videoProgress(), 0.5, 2 * kFrame / 5);
  EXPECT_EQ(world.time().time, pausedAt);
  // This adds up to about 5.5 s, so the video is over. Its progress then reads 0 rather than
  // staying at 1, and the game runs again.
  runFor(world, 3.0);
  EXPECT_FALSE(ads.isShowingVideo());
  EXPECT_EQ(ads.videoProgress(), 0);
  EXPECT_EQ(world.timeScale(), 1);
}

TEST_F(AdVideo, skippingDuringTheVideoCompletesItAsSkippedAtTheNextFrame) {
  startVideo();
  runFor(world, 1.0);
  ASSERT_TRUE(ads.canSkip());
  // The count is taken before the press, to show that skip itself reports nothing and the next
  // frame reports exactly one event.
  const std::size_t before = wrapper.events().size();
  EXPECT_TRUE(ads.skip());
  EXPECT_EQ(wrapper.events().size(), before) << "skip answers later, not inside the press";
  EXPECT_FALSE(ads.canSkip()) << "the button is gone once pressed";
  EXPECT_FALSE(ads.skip());
  world.step(kFrame);
  ASSERT_EQ(wrapper.events().size(), before + 1);
  EXPECT_EQ(wrapper.events().back().what, std::string("completed(") + kPlacement + ", skipped)");
  EXPECT_FALSE(ads.isShowingVideo());
  // Six more seconds go past the moment when the video would have ended by itself, where a second
  // completion would show.
  runFor(world, 6.0);
  EXPECT_EQ(wrapper.events().size(), before + 1) << "a skipped video does not complete again";
}

TEST_F(AdVideo, theSkipButtonAppearsOnlyAfterItsDelay) {
  ads.settings().skippableAfterSeconds = 3;
  EXPECT_FALSE(ads.canSkip()) << "no video, nothing to skip";
  EXPECT_FALSE(ads.skip());
  startVideo();
  // Two seconds are short of the three-second delay, so the press is refused and the video goes
  // on. The next 1.1 s bring it to about 3.1 s, where the same press works.
  runFor(world, 2.0);
  EXPECT_FALSE(ads.canSkip());
  EXPECT_FALSE(ads.skip());
  runFor(world, 1.1);
  EXPECT_TRUE(ads.skip());
  world.step(kFrame);
  EXPECT_EQ(wrapper.events().back().what, std::string("completed(") + kPlacement + ", skipped)");
}

TEST_F(AdVideo, aScriptedSkipWaitsForTheSkipButton) {
  // With the default settings a scripted skip ends the video after 2 s, although the button is
  // there by 1 s. A delay of 4 s is longer than that, so the skip has to wait and the video ends
  // at 4 s.
  ads.settings().skippableAfterSeconds = 4;
  ads.queueOutcome(AdOutcome::Skipped);
  startVideo();
  const double startedAt = wrapper.find(std::string("started(") + kPlacement + ")")->unscaled;
  runFor(world, 6.0);
  const AdEvent* end = wrapper.find(std::string("completed(") + kPlacement + ", skipped)");
  ASSERT_NE(end, nullptr);
  EXPECT_NEAR(end->unscaled - startedAt, 4.0, kFrame + 1e-9);
}

TEST_F(AdVideo, tappingTheVideoReportsClickedAndTheVideoGoesOn) {
  // Without a video there is nothing to tap, so the call is refused and reports nothing.
  EXPECT_FALSE(ads.click());
  startVideo();
  EXPECT_TRUE(ads.click());
  world.step(kFrame);
  EXPECT_EQ(wrapper.events().back().what, std::string("clicked(") + kPlacement + ")");
  EXPECT_TRUE(ads.isShowingVideo());
  // The tap must not cut the video short or change its result: it still ends as completed.
  runFor(world, 5.0);
  EXPECT_EQ(wrapper.events().back().what, std::string("completed(") + kPlacement + ", completed)");
}

TEST_F(AdVideo, queuedOutcomesServeTheNextVideosInOrderThenTheDefault) {
  ads.queueOutcome(AdOutcome::Skipped);
  ads.queueOutcome(AdOutcome::LoadFailed);
  ads.queueOutcome(AdOutcome::ShowFailed);
  std::vector<std::string> ends;
  // Makes one full offer and keeps only its last notification, the one that tells how it ended.
  // Six seconds let even a full video finish, so the offers never overlap.
  auto offer = [&] {
    wrapper.clear();
    wrapper.requestVideo();
    runFor(world, 6.0);
    ends.push_back(wrapper.events().back().what);
  };
  // Three of these four offers use up the queue, one outcome each, even where the load or the show
  // fails. The fourth finds it empty and gets the default, which is completed.
  for (int i = 0; i < 4; ++i) offer();
  // The default is read for each video, so changing it now affects the next offer.
  ads.settings().defaultOutcome = AdOutcome::Unknown;
  offer();
  const std::string p = kPlacement;
  EXPECT_EQ(ends,
            (std::vector<std::string>{"completed(" + p + ", skipped)", "loadFailed(" + p + ", no fill)",
                                      "showFailed(" + p + ", video player error)",
                                      "completed(" + p + ", completed)", "completed(" + p + ", unknown)"}));
  EXPECT_EQ(ads.queuedOutcomes(), 0u);
}

TEST(AdOutcomeNames, scriptNamesReadBackAsTheOutcomesTheyName) {
  // Each name must lead back to its own outcome, so two outcomes sharing a name would fail here.
  for (AdOutcome o : {AdOutcome::Completed, AdOutcome::Skipped, AdOutcome::LoadFailed, AdOutcome::ShowFailed,
                      AdOutcome::Unknown})
    EXPECT_EQ(parseAdOutcome(toString(o)), o) << toString(o);
  // The loop above would also pass if both functions agreed on some other spelling, so this fixes
  // one name as scripts write it.
  EXPECT_EQ(parseAdOutcome("showFailed"), AdOutcome::ShowFailed);
  EXPECT_EQ(parseAdOutcome("Completed"), std::nullopt) << "names are case-sensitive";
  EXPECT_EQ(parseAdOutcome(""), std::nullopt);
}

}  // namespace
}  // namespace tw::testing
