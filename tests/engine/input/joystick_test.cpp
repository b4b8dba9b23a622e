// The virtual joystick: stick geometry and dead zone, move start and end sent once each to the
// bound methods, deactivation, and the direct (keys, gamepad, script) path.
#include <gtest/gtest.h>

#include "engine/input/input_state.h"
#include "engine/input/virtual_joystick.h"
#include "engine/platform/log.h"
#include "engine/world/world.h"

namespace tw::testing {

// Stands in for the HUD: counts the calls the joystick makes by name.
class MoveListener : public Component {
  TW_COMPONENT(MoveListener)
  int starts = 0;
  int ends = 0;
  std::vector<std::int64_t> frames;  // the frame each call came in
  void OnMoveStart() {
    ++starts;
    frames.push_back(world().time().frameCount);
  }
  void OnMoveEnd() {
    ++ends;
    frames.push_back(world().time().frameCount);
  }
  void Pick(int) {}
  template <class R>
  static void describe(R& r) {
    // Joystick bindings name their methods as strings, so a method has to be registered here to be
    // found. Pick gives the binding check a method that takes an argument.
    r.method("OnMoveStart", &MoveListener::OnMoveStart)
        .method("OnMoveEnd", &MoveListener::OnMoveEnd)
        .method("Pick", &MoveListener::Pick);
  }
};

// A second class with the same method names, to tell bindings by component type apart.
class OtherListener : public MoveListener {
  // Counters and describe are inherited; the component type name is what a binding can tell the
  // two classes apart by.
  TW_COMPONENT(OtherListener)
};

namespace {

constexpr double kFrame = 1.0 / 60;
// The press point that drag offsets are measured from. It lies away from the origin, so a stick
// that used the raw position instead of the offset would give wrong directions.
constexpr glm::vec2 kCentre{500, 500};

class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hud = &world.createObject("HUD");
    listener = &hud->addComponent<MoveListener>();
    // As a child of the HUD the stick has the path HUD/Joystick, which the expected warning text
    // contains.
    joystick = &world.createObject("Joystick", hud).addComponent<VirtualJoystick>();
    // The empty component name leaves the choice to the lookup, which takes the first component on
    // the HUD that has the method.
    bind("", "OnMoveStart", "OnMoveEnd");
  }
  // Points both events at the HUD and at the same component type. Tests that need one event broken
  // or unused change the joystick's fields afterwards.
  void bind(const std::string& component, const std::string& start, const std::string& end) {
    joystick->onMoveStartTarget = hud;
    joystick->onMoveStartComponent = component;
    joystick->onMoveStartMethod = start;
    joystick->onMoveEndTarget = hud;
    joystick->onMoveEndComponent = component;
    joystick->onMoveEndMethod = end;
  }
  // Unlike joystick->drag, this also runs a frame, so a resulting start or end has been sent when
  // it returns. The offset is right only after a press at kCentre.
  void drag(glm::vec2 offset) {
    joystick->drag(kCentre + offset);
    world.step(kFrame);
  }

  World world;
  GameObject* hud = nullptr;
  MoveListener* listener = nullptr;
  VirtualJoystick* joystick = nullptr;
};

struct StickCase {
  const char* label;
  glm::vec2 offset;  // window pixels from the press point, y down
  glm::vec2 direction;
};

class StickGeometry : public JoystickTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickGeometry, theDragOffsetGivesTheDirection) {
  joystick->press(kCentre);
  joystick->drag(kCentre + GetParam().offset);
  const glm::vec2 d = joystick->direction();
  EXPECT_NEAR(d.x, GetParam().direction.x, 1e-5f);
  EXPECT_NEAR(d.y, GetParam().direction.y, 1e-5f);
  // Exact comparison with zero is fine here, because the resting cases in the table are written as
  // exact zeros.
  EXPECT_EQ(joystick->isMoving(), GetParam().direction != glm::vec2(0));
}

// The numbers follow from a radius of 100 and a dead zone of 10 pixels. (7, -7) is about 9.9 long
// and stays at rest, and so does exactly 10. An offset of 11 gives 0.11, so the output jumps there
// rather than growing from zero at the edge. Window y points down, hence (0, -50) gives +0.5.
// (300, -300) is cut to length 1, or 0.7071 on each axis.
const StickCase kStickCases[] = {
    {"AtThePressPoint", {0, 0}, {0, 0}},
    {"InsideTheDeadZone", {7, -7}, {0, 0}},
    {"OnTheDeadZoneEdge", {10, 0}, {0, 0}},
    {"JustOutsideTheDeadZone", {11, 0}, {0.11f, 0}},
    {"UpTheScreenIsPositiveY", {0, -50}, {0, 0.5f}},
    {"DownTheScreenIsNegativeY", {0, 100}, {0, -1}},
    {"BeyondTheRadiusIsFullDeflection", {-300, 0}, {-1, 0}},
    {"FarDiagonalKeepsItsDirection", {300, -300}, {0.70710678f, 0.70710678f}},
};

// The label becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores, so labels must have no spaces.
INSTANTIATE_TEST_SUITE_P(Joystick, StickGeometry, ::testing::ValuesIn(kStickCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(JoystickTest, aDragSendsOneMoveStartAndTheReleaseOneMoveEndAtTheStartOfAFrame) {
  joystick->press(kCentre);
  drag({5, 0});
  EXPECT_EQ(listener->starts, 0);
  joystick->drag(kCentre + glm::vec2(40, 0));
  EXPECT_EQ(listener->starts, 0);  // nothing is called outside a frame
  world.step(kFrame);
  EXPECT_EQ(listener->starts, 1);
  drag({80, 10});
  drag({-60, 30});
  drag({500, 500});
  EXPECT_EQ(listener->starts, 1);
  EXPECT_EQ(listener->ends, 0);
  joystick->release();
  EXPECT_FALSE(joystick->isMoving());
  world.step(kFrame);
  world.step(kFrame);
  EXPECT_EQ(listener->starts, 1);
  EXPECT_EQ(listener->ends, 1);
  // The small drag takes frame 1 and the start goes out in frame 2. Three more drags use frames 3
  // to 5, the release is noticed in frame 6, and frame 7 sends nothing more.
  EXPECT_EQ(listener->frames, (std::vector<std::int64_t>{2, 6}));
}

TEST_F(JoystickTest, comingBackIntoTheDeadZoneEndsAMoveAndLeavingItStartsANewOne) {
  joystick->press(kCentre);
  drag({50, 0});
  // (3, 3) is about 4.2 pixels long, inside the dead zone of 10, so the move ends although the
  // finger is still down.
  drag({3, 3});
  EXPECT_EQ(listener->ends, 1);
  drag({0, 50});
  EXPECT_EQ(listener->starts, 2);
  EXPECT_EQ(listener->ends, 1);
}

TEST_F(JoystickTest, aFlickBetweenTwoFramesSendsNothing) {
  joystick->press(kCentre);
  joystick->drag(kCentre + glm::vec2(80, 0));
  joystick->release();
  world.step(kFrame);
  // Events come from the state found at the start of a frame. The stick was at rest before the
  // flick and is at rest again here, so there is no change to report.
  EXPECT_EQ(listener->starts + listener->ends, 0);
}

TEST_F(JoystickTest, aDeactivatedStickReportsNothingAndComesBackWithANewStart) {
  joystick->press(kCentre);
  drag({60, 0});
  ASSERT_EQ(listener->starts, 1);
  joystick->activated = false;
  // Reading the stick reflects the switch at once, without waiting for a frame.
  EXPECT_EQ(joystick->direction(), glm::vec2(0));
  EXPECT_FALSE(joystick->isMoving());
  drag({-60, 0});
  drag({0, 60});
  joystick->release();
  world.step(kFrame);
  joystick->press(kCentre);
  // Touches are still tracked while the stick is off; they are merely not reported. This drag is
  // what makes the stick read as moving the moment it is switched on again.
  drag({0, -60});
  EXPECT_EQ(listener->starts, 1);
  EXPECT_EQ(listener->ends, 0);  // switching off ends nothing
  EXPECT_FALSE(joystick->isMoving());
  joystick->activated = true;  // still held out
  EXPECT_TRUE(joystick->isMoving());
  world.step(kFrame);
  // A second start arrives although the first was never ended, so a listener must not count on
  // starts and ends coming in pairs.
  EXPECT_EQ(listener->starts, 2);
  joystick->release();
  world.step(kFrame);
  EXPECT_EQ(listener->ends, 1);
}

TEST_F(JoystickTest, aHiddenStickIsSilentAndShownAgainStartsAfresh) {
  joystick->setDirection({1, 0});
  world.step(kFrame);
  joystick->gameObject().setActive(false);
  joystick->setDirection({0, 0});
  world.step(kFrame);
  // Set while hidden and never announced. It is still in force when the object is shown again,
  // which is why the next frame sends a new start.
  joystick->setDirection({0, 1});
  world.step(kFrame);
  EXPECT_EQ(listener->starts, 1);
  EXPECT_EQ(listener->ends, 0);
  joystick->gameObject().setActive(true);
  world.step(kFrame);
  EXPECT_EQ(listener->starts, 2);
}

TEST_F(JoystickTest, setDirectionStartsOnNonZeroEndsOnZeroAndRespectsTheDeadZone) {
  // Below the dead zone, which is 0.1 as a fraction of full deflection (10 of 100 pixels).
  joystick->setDirection({0.05f, 0});
  world.step(kFrame);
  EXPECT_EQ(listener->starts, 0);
  joystick->setDirection({1, 0});
  world.step(kFrame);
  EXPECT_EQ(listener->starts, 1);
  joystick->setDirection({0, -1});
  world.step(kFrame);
  joystick->setDirection({3, 4});  // longer than 1: clamped
  // (3, 4) has length 5, so clamping to length 1 gives (0.6, 0.8) and keeps the direction.
  EXPECT_NEAR(joystick->direction().x, 0.6f, 1e-6f);
  EXPECT_NEAR(joystick->direction().y, 0.8f, 1e-6f);
  world.step(kFrame);
  // Turning from one non-zero direction to another is still the same move.
  EXPECT_EQ(listener->starts, 1);
  joystick->setDirection({0, 0});
  world.step(kFrame);
  EXPECT_EQ(listener->ends, 1);
}

TEST_F(JoystickTest, aHeldTouchOverridesTheSetDirectionUntilReleased) {
  joystick->setDirection({0, 1});
  joystick->press(kCentre);
  EXPECT_EQ(joystick->direction(), glm::vec2(0));  // the finger holds the stick at rest
  joystick->drag(kCentre + glm::vec2(100, 0));
  EXPECT_EQ(joystick->direction(), glm::vec2(1, 0));
  world.step(kFrame);
  joystick->release();
  // The value set before the touch was kept underneath it and takes over again. As it is not zero,
  // the stick goes on moving and no end is sent.
  EXPECT_EQ(joystick->direction(), glm::vec2(0, 1));
  world.step(kFrame);
  EXPECT_EQ(listener->starts, 1);
  EXPECT_EQ(listener->ends, 0);
}

TEST_F(JoystickTest, eventsStillArriveWhileTimeScaleIsZero) {
  world.setTimeScale(0);
  joystick->setDirection({1, 0});
  world.step(kFrame);
  joystick->setDirection({0, 0});
  world.step(kFrame);
  EXPECT_EQ(listener->starts, 1);
  EXPECT_EQ(listener->ends, 1);
}

TEST_F(JoystickTest, garbageFromThePlatformIsDroppedAndAZeroRadiusGivesFullDeflection) {
  const float nan = std::nanf("");
  joystick->press({nan, 0});
  // A single non-finite coordinate is enough to reject the whole press.
  EXPECT_FALSE(joystick->isPressed());
  joystick->press(kCentre);
  joystick->drag(kCentre + glm::vec2(50, 0));
  joystick->drag({INFINITY, 0});
  // The infinite drag is ignored, so the earlier 50 of 100 pixels still gives 0.5.
  EXPECT_NEAR(joystick->direction().x, 0.5f, 1e-6f);
  joystick->release();
  joystick->setDirection({nan, 1});
  EXPECT_EQ(joystick->direction(), glm::vec2(0));

  joystick->radius = 0;
  joystick->press(kCentre);
  // Three pixels would be rest at the normal radius of 100. With radius 0 they give a full unit
  // vector, with y flipped as usual.
  joystick->drag(kCentre + glm::vec2(0, 3));
  EXPECT_EQ(joystick->direction(), glm::vec2(0, -1));
  joystick->drag(kCentre);
  // With no offset there is no direction to scale up, so the stick must rest rather than produce
  // NaN.
  EXPECT_EQ(joystick->direction(), glm::vec2(0));
}

// --- bindings ------------------------------------------------------------------------------

TEST_F(JoystickTest, aComponentTypeNamePicksWhichComponentIsCalled) {
  auto& other = hud->addComponent<OtherListener>();
  bind("OtherListener", "OnMoveStart", "OnMoveEnd");
  joystick->setDirection({1, 0});
  world.step(kFrame);
  EXPECT_EQ(other.starts, 1);
  EXPECT_EQ(listener->starts, 0);
  // Rebound in the middle of a move: the start went to other, but the end follows the new binding
  // and goes to listener.
  bind("", "OnMoveStart", "OnMoveEnd");  // no type: the first component with the method
  joystick->setDirection({0, 0});
  world.step(kFrame);
  EXPECT_EQ(listener->ends, 1);
  EXPECT_EQ(other.ends, 0);
}

// A single fault in the start binding. With target false the object is null, and problem is the
// text after the event name, which the content check and the run-time warning share.
struct BrokenBinding {
  const char* label;
  bool target;
  const char* component;
  const char* method;
  const char* problem;
};

class BrokenJoystickBinding : public JoystickTest, public ::testing::WithParamInterface<BrokenBinding> {};

TEST_P(BrokenJoystickBinding, isReportedByTheCheckAndWarnedOnceAtRunTime) {
  LogCapture log;
  // Starts from two working bindings and then spoils only the start, so exactly one problem may be
  // reported.
  bind("", "OnMoveStart", "OnMoveEnd");
  joystick->onMoveStartTarget = GetParam().target ? hud : nullptr;
  joystick->onMoveStartComponent = GetParam().component;
  joystick->onMoveStartMethod = GetParam().method;
  std::vector<std::string> problems;
  joystick->checkContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], std::string("onMoveStart: ") + GetParam().problem);

  // Three complete moves try the broken start three times, yet only one warning may appear.
  for (int i = 0; i < 3; ++i) {
    joystick->setDirection({1, 0});
    world.step(kFrame);
    joystick->setDirection({0, 0});
    world.step(kFrame);
  }
  EXPECT_EQ(listener->ends, 3);  // the other binding still works
  const std::string expected =
      std::string("warning: VirtualJoystick on \"HUD/Joystick\": onMoveStart: ") + GetParam().problem + "\n";
  // Compares the whole log, so a repeated warning or a line about the working end binding would
  // fail.
  EXPECT_EQ(log.text(), expected);
}

// A target without a method is a fault, and so is a method without a target. Only when both are
// missing does an event count as unused, as the test after this suite shows.
const BrokenBinding kBrokenBindings[] = {
    {"NoSuchMethod", true, "", "OnMoveBegin", "\"HUD\" has no method \"OnMoveBegin\""},
    {"NoSuchComponent", true, "UiManager", "OnMoveStart", "\"HUD\" has no UiManager"},
    {"MethodWithAnArgument", true, "", "Pick", "\"HUD:MoveListener\" method \"Pick\" takes an argument"},
    {"NoTarget", false, "", "OnMoveStart", "no target object for \"OnMoveStart\""},
    {"NoMethod", true, "", "", "no method named for \"HUD\""},
};

INSTANTIATE_TEST_SUITE_P(Joystick, BrokenJoystickBinding, ::testing::ValuesIn(kBrokenBindings),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(JoystickTest, workingBindingsAndUnusedEventsPassTheCheck) {
  std::vector<std::string> problems;
  joystick->checkContent(problems);
  joystick->onMoveEndTarget = nullptr;
  joystick->onMoveEndMethod.clear();
  joystick->checkContent(problems);
  // Both checks add to the same list, so one look covers the fully bound stick and the one with
  // its end event unused.
  EXPECT_TRUE(problems.empty());
}

TEST_F(JoystickTest, aDestroyedTargetIsSkippedWithAWarning) {
  LogCapture log;
  GameObject& target = world.createObject("Player");
  target.addComponent<MoveListener>();
  joystick->onMoveStartTarget = &target;
  world.destroy(target);
  // Gives the world a frame to carry out the destruction before the stick tries to send its start.
  world.step(kFrame);
  joystick->setDirection({1, 0});
  world.step(kFrame);
  // The test never clears onMoveStartTarget, yet the destroyed object is reported with the same
  // words as a null target.
  EXPECT_TRUE(log.contains("onMoveStart: no target object for \"OnMoveStart\"")) << log.text();
}

}  // namespace
}  // namespace tw::testing
