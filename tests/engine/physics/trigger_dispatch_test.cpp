// Callbacks that change the scene while a step's events are being sent: nothing crashes, no
// collider switched off earlier in the dispatch is called, and what a callback creates joins
// at the next step.
#include <gtest/gtest.h>

#include "trigger_scene.h"

namespace tw::testing {
namespace {

using TriggerDispatch = TriggerFixture;

// A service some game code makes on first use, here from inside a trigger callback.
struct LateService : WorldService {
  int steps = 0;
  void onFixedStep(World&) override { ++steps; }
};

TEST_F(TriggerDispatch, aVolumeSwitchedOffByOneBodyIsNotSentToTheNext) {
  GameObject& station = volume("Station", {0, 0, 0});
  GameObject& first = body("First", {0, 0, 0});
  body("Second", {0.2f, 0, 0});
  first.getComponent<TriggerRecorder>()->onEnter = [&](Collider&) { station.setActive(false); };
  EXPECT_EQ(steps(), Log{"First enter Station"});
  EXPECT_EQ(steps(3), Log{});
  first.getComponent<TriggerRecorder>()->onEnter = nullptr;
  station.setActive(true);
  EXPECT_EQ(steps(), (Log{"First enter Station", "Second enter Station"}));
}

TEST_F(TriggerDispatch, aBodyThatSwitchesItselfOffHearsNothingMore) {
  volume("V1", {0, 0, 0});
  volume("V2", {0, 0, 0});
  GameObject& walker = body("Walker", {0, 0, 0});
  recorder(walker, "second");
  walker.getComponent<TriggerRecorder>()->onEnter = [&](Collider&) { walker.setActive(false); };
  // Neither its second component nor its event for V2 arrives.
  EXPECT_EQ(steps(), Log{"Walker enter V1"});
  EXPECT_EQ(steps(3), Log{});
}

TEST_F(TriggerDispatch, aVolumeDestroyedOnEnterIsTakenByOneBodyOnly) {
  volume("Pickup", {0, 0, 0});
  GameObject& first = body("First", {0, 0, 0});
  body("Second", {0, 0, 0});
  first.getComponent<TriggerRecorder>()->onEnter = [&](Collider& v) { world.destroy(v.gameObject()); };
  EXPECT_EQ(steps(), Log{"First enter Pickup"});
  EXPECT_EQ(world.find("Pickup"), nullptr);
  EXPECT_EQ(steps(3), Log{});
}

TEST_F(TriggerDispatch, aBodyDestroyedInALongFrameGetsNoMoreSteps) {
  volume("Station", {0, 0, 0});
  GameObject& walker = body("Walker", {0, 0, 0});
  walker.getComponent<TriggerRecorder>()->onEnter = [&](Collider&) { world.destroy(walker); };
  world.step(0.1);  // five physics steps before the end of the frame destroys it
  EXPECT_EQ(log, Log{"Walker enter Station"});
}

TEST_F(TriggerDispatch, collidersMadeByACallbackJoinAtTheNextStep) {
  volume("Station", {0, 0, 0});
  GameObject& walker = body("Walker", {0, 0, 0});
  walker.getComponent<TriggerRecorder>()->onEnter = [&](Collider& v) {
    if (v.gameObject().name() != "Station") return;
    volume("Extra", {0, 0, 0}, nullptr, glm::vec3(0.5f));
    body("Late", {0.9f, 0, 0}, 0.1f);
  };
  EXPECT_EQ(steps(), Log{"Walker enter Station"});
  EXPECT_EQ(steps(), (Log{"Walker stay Station", "Walker enter Extra", "Late enter Station"}));
}

TEST_F(TriggerDispatch, aVolumeSwitchedOffAndOnAgainSkipsTheRestOfTheStepAndEntersAfresh) {
  GameObject& station = volume("Station", {0, 0, 0});
  GameObject& first = body("First", {0, 0, 0});
  body("Second", {0, 0, 0});
  int toggles = 0;
  first.getComponent<TriggerRecorder>()->onEnter = [&](Collider&) {
    if (toggles++) return;
    station.setActive(false);
    station.setActive(true);
  };
  EXPECT_EQ(steps(), Log{"First enter Station"});
  EXPECT_EQ(steps(), (Log{"First enter Station", "Second enter Station"}));
}

TEST_F(TriggerDispatch, anExitThatDestroysBothSidesEndsCleanly) {
  volume("Station", {0, 0, 0});
  GameObject& walker = body("Walker", {0, 0, 0});
  body("Other", {0, 0, 0});
  walker.getComponent<TriggerRecorder>()->onExit = [&](Collider& v) {
    world.destroy(v.gameObject());
    world.destroy(walker);
  };
  steps();
  walker.setPosition({5, 0, 0});
  // Other's stay in the destroyed station is not sent, nor, later, an exit from it.
  EXPECT_EQ(steps(), Log{"Walker exit Station"});
  EXPECT_EQ(world.find("Station"), nullptr);
  EXPECT_EQ(world.find("Walker"), nullptr);
  EXPECT_EQ(steps(2), Log{});
}

TEST_F(TriggerDispatch, aComponentAddedByACallbackHearsFromTheNextEventOn) {
  volume("V1", {0, 0, 0});
  volume("V2", {0, 0, 0});
  GameObject& walker = body("Walker", {0, 0, 0});
  walker.getComponent<TriggerRecorder>()->onEnter = [&](Collider& v) {
    if (v.gameObject().name() == "V1") recorder(walker, "added");
  };
  EXPECT_EQ(steps(), (Log{"Walker enter V1", "Walker enter V2", "added enter V2"}));
}

TEST_F(TriggerDispatch, aServiceMadeByACallbackJoinsTheFrameSafely) {
  volume("Station", {0, 0, 0});
  GameObject& walker = body("Walker", {0, 0, 0});
  walker.getComponent<TriggerRecorder>()->onEnter = [&](Collider&) { world.ensureService<LateService>(); };
  EXPECT_EQ(steps(), Log{"Walker enter Station"});
  ASSERT_NE(world.service<LateService>(), nullptr);
  EXPECT_EQ(steps(2), (Log{"Walker stay Station", "Walker stay Station"}));
  EXPECT_GE(world.service<LateService>()->steps, 2);
}

}  // namespace
}  // namespace tw::testing
