// Delayed calls by name, delayed destruction and the time scale.
#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "recorder.h"

namespace tw::testing {
namespace {

// Drives a world frame by frame and checks what becomes due when: calls by method name, delayed
// destruction and scene changes. Each test schedules something, steps the world to just before and
// just after the due time, and reads the Recorder's call count or looks the object up by name. The
// world is declared first because the object and its recorder are made from it.
struct DelayedFixture : ::testing::Test {
  World world;
  GameObject& object = world.createObject("R");
  Recorder& recorder = object.addComponent<Recorder>();
};

TEST_F(DelayedFixture, aCallByNameFiresAfterItsDelayEvenWhileInactive) {
  recorder.invoke("Ping", 0.1);
  object.setActive(false);
  runFrames(world, 5);  // 0.083 s
  EXPECT_EQ(recorder.calls, 0);
  EXPECT_TRUE(recorder.isInvoking("Ping"));
  runFrames(world, 2);  // 0.117 s
  EXPECT_EQ(recorder.calls, 1);
  EXPECT_FALSE(recorder.isInvoking("Ping"));
}

TEST_F(DelayedFixture, destroyingTheObjectCancelsItsCalls) {
  recorder.invoke("Ping", 0.1);
  // Ten frames are 0.167 s, past the 0.1 s delay, so the call's time comes after its target is
  // gone. The recorder reference must not be read from here on.
  world.destroy(object);
  runFrames(world, 10);
  EXPECT_EQ(world.find("R"), nullptr);
}

TEST_F(DelayedFixture, cancelledAndRepeatingCalls) {
  recorder.invokeRepeating("Ping", 0.1, 0.2);
  // The next call would be due at 1.1 s, beyond the 60 frames, so the count stops at five.
  runFrames(world, 60);  // fires at 0.1, 0.3, 0.5, 0.7, 0.9
  EXPECT_EQ(recorder.calls, 5);
  recorder.cancelInvoke("Ping");
  runFrames(world, 60);
  EXPECT_EQ(recorder.calls, 5);
}

TEST_F(DelayedFixture, anUnknownMethodIsReportedNotCalled) {
  // Must exist before the call is made, so that the report lands in it.
  LogCapture log;
  recorder.invoke("NoSuchMethod", 0);
  world.step(kFrame);
  EXPECT_TRUE(log.contains("NoSuchMethod"));
}

TEST_F(DelayedFixture, timeScaleZeroHoldsCallsAndPhysicsUntilResumed) {
  auto& physics = world.createObject("Phys").addComponent<Recorder>();
  physics.label = "phys";
  recorder.invoke("Ping", 0.05);
  world.setTimeScale(0);
  // Drops the hooks from setting up, so the counts below cover the 60 frozen frames and nothing
  // else.
  hookLog().clear();
  runFrames(world, 60);
  EXPECT_EQ(recorder.calls, 0);
  EXPECT_EQ(std::count(hookLog().begin(), hookLog().end(), "phys.FixedUpdate"), 0);
  EXPECT_EQ(std::count(hookLog().begin(), hookLog().end(), "phys.Update"), 60);  // frames go on
  EXPECT_DOUBLE_EQ(world.time().time, 0.0);
  world.setTimeScale(1);
  runFrames(world, 4);
  EXPECT_EQ(recorder.calls, 1);
}

TEST_F(DelayedFixture, destroyAfterADelayCountsScaledTime) {
  world.destroy(object, 0.5);
  // 29 frames are 0.483 s, just short of 0.5. The 100 frames at scale 0 add nothing, and two more
  // bring the total to 0.517 s.
  runFrames(world, 29);
  EXPECT_NE(world.find("R"), nullptr);
  world.setTimeScale(0);
  runFrames(world, 100);
  EXPECT_NE(world.find("R"), nullptr);
  world.setTimeScale(1);
  runFrames(world, 2);
  EXPECT_EQ(world.find("R"), nullptr);
}

TEST_F(DelayedFixture, aDestroyedComponentLeavesItsObject) {
  Ref<Recorder> ref = &recorder;
  world.destroy(recorder);
  world.step(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_NE(world.find("R"), nullptr);
  EXPECT_EQ(object.getComponent<Recorder>(), nullptr);
}

TEST(SceneChange, objectsKeptAcrossScenesSurviveAndTheRestIsDestroyed) {
  World world;
  int loads = 0;
  // Stands in for reading a scene file: scene 1 becomes a single object called "Scene1", which the
  // checks can look up.
  world.setSceneLoader([&](World& w, int index) {
    ++loads;
    w.createObject("Scene" + std::to_string(index));
  });
  world.loadSceneNow(0);
  GameObject& keeper = world.createObject("Keeper");
  world.keepAcrossScenes(keeper);
  world.loadScene(1);
  EXPECT_NE(world.find("Scene0"), nullptr);  // not before the frame ends
  world.step(kFrame);
  EXPECT_EQ(world.find("Scene0"), nullptr);
  EXPECT_NE(world.find("Scene1"), nullptr);
  EXPECT_NE(world.find("Keeper"), nullptr);
  EXPECT_EQ(world.currentScene(), 1);
  // One load from loadSceneNow(0), which acts at once, and one from loadScene(1), which waits for
  // the step.
  EXPECT_EQ(loads, 2);
}

}  // namespace
}  // namespace tw::testing
