// The tween service: when tweens end and call back, killing, destroyed objects, re-entrant
// callbacks, delays, time scale and handles.
#include <memory>
#include <string>
#include <vector>

#include "tween_test_util.h"

namespace tw::testing {
namespace {

// Steps a World frame by frame and checks the life of its tweens: the frame in which they end and
// call back, and what killing, destroying, delaying or freezing does to them. Callbacks record
// frame numbers, names or counts in locals of the test, which are compared once the frames have
// run. Several tests let a callback start, kill or destroy things while the service is still
// working through the same frame. The last ones use handles and callbacks around the end of a
// World.
struct EndCase {
  const char* name;
  float duration;
  std::int64_t endFrame;  // at 60 frames per second, started before frame 1
};

class TweenEndTest : public TweenFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TweenEndTest, theCallbackRunsOnceInTheFrameTheTweenReachesItsEnd) {
  const EndCase c = GetParam();
  std::vector<std::int64_t> calls;
  Tween t = scaleTo(object, 2.0f, c.duration).onComplete([&] { calls.push_back(world.time().frameCount); });
  // Stops one frame short of the expected end. For an end in frame 1 this runs no frame at all, so
  // even a tween of zero or negative length must still count as playing until the first step.
  runFrames(world, static_cast<int>(c.endFrame) - 1);
  EXPECT_TRUE(t.isPlaying());
  EXPECT_TRUE(calls.empty());
  // Running far past the end would expose a second call, which would add another entry to the
  // list.
  runFrames(world, 40);
  EXPECT_EQ(calls, std::vector<std::int64_t>{c.endFrame});
  EXPECT_FALSE(t.isPlaying());
  EXPECT_EQ(playing(), 0u);
}

// 0.1f is a little above 0.1 and six frames of 1/60 add up a little below it: still frame 6.
INSTANTIATE_TEST_SUITE_P(Durations, TweenEndTest,
                         ::testing::Values(EndCase{"tenthOfASecond", 0.1f, 6},
                                           EndCase{"jumpOfAPick", 0.11f, 7}, EndCase{"halfASecond", 0.5f, 30},
                                           EndCase{"threeFrames", 0.05f, 3}, EndCase{"zero", 0.0f, 1},
                                           EndCase{"negative", -1.0f, 1}),
                         CaseName());

TEST_F(TweenFixture, killingAnObjectsTweensSkipsTheirCallbacksAndLeavesThePropertyWhereItWas) {
  GameObject& other = world.createObject("Other");
  int callbacks = 0;
  jump(object, {3, 0, 0}, 1.0f, 1, 0.3f).onComplete([&] { ++callbacks; });
  scaleTo(object, 2.0f, 0.3f).onComplete([&] { ++callbacks; });
  // The different weight tells the callbacks apart: a total of 100 can only mean that the other
  // object's tween ended and neither of the killed ones did.
  Tween others = scaleTo(other, 2.0f, 0.3f).onComplete([&] { callbacks += 100; });
  runFrames(world, 5);
  EXPECT_TRUE(isTweening(object));
  // Taken part-way through both tweens, so a kill that jumped to the end or went back to the start
  // would show in the comparison below.
  const glm::vec3 where = object.position();
  const glm::vec3 scale = object.localScale();
  killTweens(object);
  EXPECT_FALSE(isTweening(object));
  runFrames(world, 30);
  EXPECT_EQ(object.position(), where);
  EXPECT_EQ(object.localScale(), scale);
  EXPECT_EQ(callbacks, 100);  // only the other object's tween ended
  EXPECT_FALSE(others.isPlaying());
}

TEST_F(TweenFixture, killingThroughAHandleStopsOnlyThatTween) {
  int callbacks = 0;
  // Weights of 1 and 10 show which callback ran: 10 means the scale finished and the killed move
  // did not.
  Tween move = moveLocalAxis(object, Axis::X, 1.0f, 0.2f).onComplete([&] { callbacks += 1; });
  scaleTo(object, 2.0f, 0.2f).onComplete([&] { callbacks += 10; });
  runFrames(world, 2);
  move.kill();
  EXPECT_FALSE(move.isPlaying());
  runFrames(world, 20);
  EXPECT_EQ(callbacks, 10);
  EXPECT_LT(object.localPosition().x, 1.0f);
}

TEST_F(TweenFixture, destroyingTheObjectDropsItsTweensWithoutCallbacks) {
  int callbacks = 0;
  Tween t = jump(object, {3, 0, 0}, 1.0f, 1, 0.2f).onComplete([&] { ++callbacks; });
  runFrames(world, 3);
  // Destruction takes effect at the end of a frame, so one more frame has to run before the handle
  // is checked. The jump needs 12 frames and is dropped in the fourth.
  world.destroy(object);
  runFrames(world, 1);  // gone at the end of this frame
  EXPECT_FALSE(t.isPlaying());
  runFrames(world, 30);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(playing(), 0u);
}

TEST_F(TweenFixture, aTweenKeepsRunningWhileItsObjectIsInactive) {
  bool done = false;
  scaleTo(object, 2.0f, 0.2f).onComplete([&] { done = true; });
  object.setActive(false);
  // Twelve frames are exactly the tween's 0.2 s, so any frame skipped for the inactive object
  // would leave it unfinished.
  runFrames(world, 12);
  EXPECT_TRUE(done);
  EXPECT_EQ(object.localScale(), glm::vec3(2.0f));
}

TEST_F(TweenFixture, aCallbackCanChainTheNextTweenOnTheSameObjectFromWhereTheFirstEnded) {
  object.setLocalPosition({0.5f, 0.2f, 0.0f});
  bool slideDone = false;
  std::int64_t firstEnd = 0;
  moveLocalAxis(object, Axis::X, -1.2f, 0.2f).onComplete([&] {
    firstEnd = world.time().frameCount;
    moveLocalAxis(object, Axis::Z, 10.0f, 0.5f).onComplete([&] { slideDone = true; });
  });
  runFrames(world, 12);
  ASSERT_EQ(firstEnd, 12);
  // The chained tween waits for the next frame, so this frame ends on the first one's end.
  EXPECT_EQ(object.localPosition(), glm::vec3(0.5f - 1.2f, 0.2f, 0.0f));
  runFrames(world, 1);
  EXPECT_GT(object.localPosition().z, 0.0f);
  runFrames(world, 30);
  EXPECT_TRUE(slideDone);
  // The second move writes only z, so x keeps the exact end value of the first.
  EXPECT_EQ(object.localPosition(), glm::vec3(0.5f - 1.2f, 0.2f, 10.0f));
}

// Both tweens are due in frame 6, and the scale was started first, so its callback runs first. The
// jump's end is then already due and must still be dropped, which means that a kill has to count
// in the middle of a frame.
TEST_F(TweenFixture, aCallbackThatKillsTheObjectsTweensStopsThoseEndingLaterInTheSameFrame) {
  std::vector<std::string> log;
  scaleTo(object, 2.0f, 0.1f).onComplete([&] {
    log.push_back("scale");
    killTweens(object);
  });
  jump(object, {1, 0, 0}, 1.0f, 1, 0.1f).onComplete([&] { log.push_back("jump"); });
  runFrames(world, 20);
  EXPECT_EQ(log, std::vector<std::string>{"scale"});
}

TEST_F(TweenFixture, aCallbackThatDestroysItsObjectLetsTheOtherTweensOfTheFrameFinish) {
  // Thrown into a bin: shrink and jump together, destroyed on landing.
  std::vector<std::string> log;
  // Refers to the object without keeping it alive: it turns empty once the object is destroyed,
  // which is how the test sees that it is gone. The object itself must not be used after that.
  Ref<GameObject> item(&object);
  scaleTo(object, 0.5f, 0.1f).onComplete([&] { log.push_back("shrunk"); });
  jump(object, {0, -1, 2}, 0.25f, 1, 0.1f).onComplete([&] {
    log.push_back("landed");
    // Destroying takes effect only at the end of the frame, so the object still exists while the
    // service finishes this frame's tweens.
    world.destroy(*item);
  });
  runFrames(world, 6);
  EXPECT_EQ(log, (std::vector<std::string>{"shrunk", "landed"}));
  EXPECT_FALSE(item);
}

TEST_F(TweenFixture, tweensStartedByACallbackWaitForTheNextFrameEvenWhenTheyAreMany) {
  // Enough new tweens to move the service's storage while it is being walked.
  std::vector<GameObject*> eggs;
  for (int i = 0; i < 200; ++i) eggs.push_back(&world.createObject("Egg" + std::to_string(i)));
  int landed = 0;
  scaleTo(object, 2.0f, 0.05f).onComplete([&] {
    // Jumps of zero length end as soon as they are advanced. If the walk that runs this callback
    // in frame 3 went on to the new tweens, they would land in that same frame; instead all 200
    // land in frame 4.
    for (GameObject* egg : eggs) jump(*egg, {0, 0, 5}, 0.5f, 1, 0.0f).onComplete([&] { ++landed; });
  });
  runFrames(world, 3);
  EXPECT_EQ(landed, 0);
  EXPECT_EQ(eggs.back()->position(), glm::vec3(0.0f));
  runFrames(world, 1);
  EXPECT_EQ(landed, 200);
  EXPECT_EQ(eggs.front()->position(), glm::vec3(0, 0, 5));
}

TEST_F(TweenFixture, aDelayHoldsTheTweenAndItsStartValueUntilItIsOver) {
  std::int64_t endFrame = 0;
  Tween t = moveLocalAxis(object, Axis::X, 1.0f, 0.1f).setDelay(0.2f).onComplete([&] {
    endFrame = world.time().frameCount;
  });
  // Eleven frames are about 0.183 s, just inside the delay of 0.2 s, so the property must still be
  // untouched.
  runFrames(world, 11);
  EXPECT_EQ(object.localPosition().x, 0.0f);
  EXPECT_TRUE(t.isPlaying());
  object.setLocalPosition({5, 0, 0});  // moved during the delay: the move starts from here
  runFrames(world, 30);
  EXPECT_EQ(endFrame, 18);  // 0.2 s + 0.1 s
  // The start is read when the delay is over, so the move ends at 5 + 1 = 6; a start read when the
  // tween was created would end it at 1.
  EXPECT_EQ(object.localPosition().x, 6.0f);
}

TEST_F(TweenFixture, timeScaleZeroFreezesTweensAndTheirEndsUntilTimeRunsAgain) {
  int callbacks = 0;
  object.setPosition({0, 0, 0});
  jump(object, {3, 0, 0}, 1.0f, 1, 0.2f).onComplete([&] { ++callbacks; });
  runFrames(world, 4);
  world.setTimeScale(0);
  const glm::vec3 frozenAt = object.position();
  scaleTo(object, 2.0f, 0.0f).onComplete([&] { ++callbacks; });  // would end in its first frame
  // Frames still pass while the time scale is zero, but tweens do not advance, so even the tween
  // of zero length has to wait.
  runFrames(world, 120);
  EXPECT_EQ(object.position(), frozenAt);
  EXPECT_EQ(object.localScale(), glm::vec3(1.0f));
  EXPECT_EQ(callbacks, 0);
  world.setTimeScale(1);
  // Makes 11 running frames for the jump, one short of its 12, so only the scale has called back
  // by now.
  runFrames(world, 7);
  EXPECT_EQ(callbacks, 1);  // the scale, in the first running frame
  runFrames(world, 1);      // 4 + 8 frames = 0.2 s
  EXPECT_EQ(callbacks, 2);
  EXPECT_EQ(object.position(), glm::vec3(3, 0, 0));
}

TEST_F(TweenFixture, aHalfTimeScaleTakesTwiceAsManyFrames) {
  std::int64_t endFrame = 0;
  world.setTimeScale(0.5);
  scaleTo(object, 2.0f, 0.1f).onComplete([&] { endFrame = world.time().frameCount; });
  runFrames(world, 20);
  // Each frame counts for half of 1/60 s, so 0.1 s takes 12 frames instead of 6.
  EXPECT_EQ(endFrame, 12);
}

TEST_F(TweenFixture, aHandleKeptAfterItsTweenEndedIsHarmless) {
  int callbacks = 0;
  Tween old = scaleTo(object, 2.0f, 0.05f).onComplete([&] { ++callbacks; });
  runFrames(world, 5);
  ASSERT_EQ(callbacks, 1);
  Tween fresh = scaleTo(object, 3.0f, 0.1f).onComplete([&] { callbacks += 10; });
  old.kill();  // must not reach the newer tween
  // Had these settings reached the newer tween, its callback would be replaced or put off by a
  // second, and the total would not be 1 + 10 = 11 after ten frames.
  old.onComplete([&] { callbacks += 100; }).setEase(Ease::OutBack).setDelay(1.0f);
  EXPECT_FALSE(old.isPlaying());
  EXPECT_TRUE(fresh.isPlaying());
  runFrames(world, 10);
  EXPECT_EQ(callbacks, 11);
  EXPECT_EQ(object.localScale(), glm::vec3(3.0f));
}

TEST(TweenHandle, anEmptyHandleOrOneThatOutlivedItsWorldReportsNotPlaying) {
  Tween empty;
  EXPECT_FALSE(empty.isPlaying());
  empty.kill();
  // Declared outside the block so that the handle outlives the World its tween ran in. It must
  // then report that nothing is playing and still accept chained calls, which have no service left
  // to reach.
  Tween orphan;
  {
    World world;
    GameObject& o = world.createObject("O");
    orphan = scaleTo(o, 2.0f, 1.0f);
    world.step(kFrame);
    EXPECT_TRUE(orphan.isPlaying());
  }
  EXPECT_FALSE(orphan.isPlaying());
  orphan.onComplete([] {}).setEase(Ease::Linear).kill();
}

// A callback run at teardown could reach objects that are half destroyed. It matters to the
// fixture tests as well: their world outlives the test body, so a late callback would write to
// locals that no longer exist.
TEST(TweenHandle, objectsOfATornDownWorldDropTheirTweensWithoutCallbacks) {
  int callbacks = 0;
  {
    World world;
    GameObject& o = world.createObject("O");
    scaleTo(o, 2.0f, 1.0f).onComplete([&] { ++callbacks; });
    world.step(kFrame);
  }
  EXPECT_EQ(callbacks, 0);
}

}  // namespace
}  // namespace tw::testing
