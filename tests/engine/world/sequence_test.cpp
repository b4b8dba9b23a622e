// Timed sequences: waits on scaled time, nesting, and ending with their object.
#include <gtest/gtest.h>

#include "recorder.h"

namespace tw::testing {
namespace {

// Runs coroutines on a component and counts how far they get while the world is stepped. Its tasks
// wait for time, for the next frame or for another task, and leave their traces in ticks and
// innerDone. The tests start them through startSequence, then change the object's activity, the
// component's state or the time scale, and check the counts and what the world's scheduler still
// runs.
class Ticker : public Component {
  TW_COMPONENT(Ticker)
  int ticks = 0;
  int innerDone = 0;
  double lastTime = -1;
  SequenceHandle handle;

  // Has no end of its own: it runs until it is stopped or its object goes inactive or is
  // destroyed.
  Task Tick(double every) {
    while (true) {
      co_await wait(every);
      ++ticks;
      lastTime = world().time().time;
    }
  }
  Task Inner() {
    co_await wait(0.1);
    ++innerDone;
  }
  // ticks rises only after both inner tasks are through, one after the other, so it tells a
  // finished outer task from a half-done one.
  Task Outer() {
    co_await Inner();
    co_await Inner();
    ++ticks;
  }
  // Leaves ticks at 2: the step that calls stopAllSequences runs on to its next co_await, and the
  // third increment is not reached.
  Task StopsItself() {
    co_await nextFrame();
    ++ticks;
    stopAllSequences();
    ++ticks;  // a sequence that stops itself finishes its step
    co_await nextFrame();
    ++ticks;
  }
};

struct SequenceFixture : ::testing::Test {
  World world;
  GameObject& object = world.createObject("T");
  Ticker& ticker = object.addComponent<Ticker>();
};

TEST_F(SequenceFixture, aWaitEndsInTheFirstFrameAtOrAfterItsTime) {
  ticker.startSequence(ticker.Tick(0.12));
  runFrames(world, 7);  // 0.1167 s
  EXPECT_EQ(ticker.ticks, 0);
  runFrames(world, 1);  // 0.1333 s
  EXPECT_EQ(ticker.ticks, 1);
  // Each wait starts from the frame that ended the one before. 0.12 s rounds up to 8 frames, so
  // ticks fall on frames 8, 16 and so on to 56: seven in 60 frames. Counting from the start
  // without rounding would give eight.
  runFrames(world, 52);  // 1.0 s
  EXPECT_EQ(ticker.ticks, 7);
}

TEST_F(SequenceFixture, anAwaitedTaskRunsToTheEndInsideTheOuterOne) {
  ticker.startSequence(ticker.Outer());
  runFrames(world, 7);
  EXPECT_EQ(ticker.innerDone, 1);
  EXPECT_EQ(ticker.ticks, 0);
  runFrames(world, 7);
  EXPECT_EQ(ticker.innerDone, 2);
  EXPECT_EQ(ticker.ticks, 1);
  EXPECT_EQ(world.scheduler().runningCount(), 0u);
}

TEST_F(SequenceFixture, sequencesEndWhenTheObjectGoesInactiveAndDoNotResume) {
  ticker.startSequence(ticker.Tick(0.05));
  runFrames(world, 4);
  EXPECT_EQ(ticker.ticks, 1);
  object.setActive(false);
  runFrames(world, 30);
  object.setActive(true);
  runFrames(world, 30);
  EXPECT_EQ(ticker.ticks, 1);
  EXPECT_EQ(world.scheduler().runningCount(), 0u);
}

TEST_F(SequenceFixture, sequencesEndWhenAParentGoesInactive) {
  GameObject& parent = world.createObject("P");
  object.setParent(&parent);
  ticker.startSequence(ticker.Tick(0.05));
  // Off and on again with no frame between: the sequence must end at the moment of deactivation,
  // not at the next step, or it would survive this.
  parent.setActive(false);
  parent.setActive(true);
  runFrames(world, 30);
  EXPECT_EQ(ticker.ticks, 0);
}

TEST_F(SequenceFixture, disablingTheComponentAloneKeepsItsSequences) {
  ticker.startSequence(ticker.Tick(0.05));
  ticker.setEnabled(false);
  runFrames(world, 4);
  EXPECT_EQ(ticker.ticks, 1);
}

TEST_F(SequenceFixture, sequencesEndWhenTheObjectIsDestroyed) {
  // The wait is shorter than a frame of 0.0167 s, so two frames are enough for at least one tick.
  ticker.startSequence(ticker.Tick(0.01));
  runFrames(world, 2);
  const int before = ticker.ticks;
  EXPECT_GT(before, 0);
  world.destroy(object);
  world.step(kFrame);  // the sequence still runs in this frame, then the object goes
  EXPECT_EQ(world.scheduler().runningCount(), 0u);
  world.step(kFrame);
}

TEST_F(SequenceFixture, oneSequenceStopsByHandleAndTheOthersGoOn) {
  SequenceHandle a = ticker.startSequence(ticker.Tick(0.05));
  ticker.startSequence(ticker.Tick(0.05));
  ticker.stopSequence(a);
  runFrames(world, 4);
  // Both sequences add to the same counter, so a tick from the stopped one would make this 2.
  EXPECT_EQ(ticker.ticks, 1);
  EXPECT_FALSE(world.scheduler().isRunning(a));
}

TEST_F(SequenceFixture, aSequenceThatStopsItselfFinishesItsStep) {
  ticker.startSequence(ticker.StopsItself());
  runFrames(world, 5);
  EXPECT_EQ(ticker.ticks, 2);
  EXPECT_EQ(world.scheduler().runningCount(), 0u);
}

TEST_F(SequenceFixture, timeScaleZeroFreezesWaitsAndFrames) {
  ticker.startSequence(ticker.Tick(0.05));
  SequenceHandle frames = ticker.startSequence(ticker.StopsItself());
  world.setTimeScale(0);
  runFrames(world, 120);
  EXPECT_EQ(ticker.ticks, 0);
  // nextFrame() is held as well: 120 frames have passed, and this sequence has not got beyond its
  // first await.
  EXPECT_TRUE(world.scheduler().isRunning(frames));
  world.setTimeScale(1);
  runFrames(world, 4);
  // A lower bound, because both sequences add to ticks and one of them calls stopAllSequences.
  EXPECT_GE(ticker.ticks, 1);
}

TEST_F(SequenceFixture, aSequenceCannotStartOnAnInactiveObject) {
  object.setActive(false);
  // The handle of a refused start converts to false, which is how a caller can tell.
  EXPECT_FALSE(ticker.startSequence(ticker.Tick(0.05)));
}

}  // namespace
}  // namespace tw::testing
