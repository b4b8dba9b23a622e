// Playing controllers: parameters, transitions by trigger, bool, int and exit time, the
// any-state rules, scaled time, and what happens with unknown names and bad files.
#include <gtest/gtest.h>

#include "anim_test_support.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_service.h"
#include "engine/platform/log.h"
#include "engine/world/world.h"

namespace tw::testing {
namespace {

// Plays controllers in a World and checks which state each Animator ends up in. A test attaches an
// Animator with animatorOn, sets parameters, runs frames and then reads back state, triggers,
// state time or log text. Setters only record a value; transitions are taken inside world.step, so
// a check placed before the step still sees the old state. The base fixture sets the content root
// and empties the controller cache before each test, which lets relative names resolve to the
// fixtures and absolute ones to files a test wrote itself.
class AnimatorTest : public AnimContentTest {
 protected:
  // The world owns the component, so the returned reference is good only until its object is
  // destroyed. The controller name is set after the component is added, so tests rely on the
  // Animator picking it up from the field later.
  Animator& animatorOn(const std::string& name, const std::string& controller) {
    GameObject& o = world.createObject(name);
    auto& a = o.addComponent<Animator>();
    a.controller = controller;
    return a;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }

  // GoogleTest builds a new fixture object for each test, so objects, time scale and the
  // once-per-world warnings start afresh.
  World world;
};

TEST_F(AnimatorTest, startsInTheDefaultStateWithTheParameterDefaults) {
  Animator& a = animatorOn("Player", "animations/player.json");
  // No frame has run yet: asking for the state is enough to have the controller loaded and its
  // default state entered.
  EXPECT_EQ(a.currentStateName(), "Idle");
  EXPECT_TRUE(a.isInState("Idle"));
  EXPECT_FALSE(a.getBool("Carry"));
  EXPECT_FLOAT_EQ(a.getFloat("Speed"), 1.5f);
  EXPECT_FALSE(a.isTriggerSet("Run"));
  EXPECT_EQ(a.stateTime(), 0.0);
}

TEST_F(AnimatorTest, aTriggerMovesOnInTheNextAnimationPassAndIsUsedUp) {
  Animator& a = animatorOn("Player", "animations/player.json");
  a.setTrigger("Run");
  EXPECT_EQ(a.currentStateName(), "Idle");  // evaluated by the frame, not by the setter
  world.step(kFrame);
  EXPECT_EQ(a.currentStateName(), "Run");
  EXPECT_FALSE(a.isTriggerSet("Run"));
  // Back to Idle and the old Run must not fire again by itself.
  a.setTrigger("Idle");
  // The first of the three frames returns to Idle; the other two would show a Run trigger that had
  // not been used up.
  frames(3);
  EXPECT_EQ(a.currentStateName(), "Idle");
  EXPECT_FALSE(a.isTriggerSet("Idle"));
}

TEST_F(AnimatorTest, aTriggerNoTransitionTestsStaysSetUntilOneDoes) {
  Animator& a = animatorOn("Player", "animations/player.json");
  a.setTrigger("Idle");  // nothing leaves Idle on "Idle"
  frames(10);
  EXPECT_EQ(a.currentStateName(), "Idle");
  EXPECT_TRUE(a.isTriggerSet("Idle"));
  a.setTrigger("Run");
  world.step(kFrame);
  EXPECT_EQ(a.currentStateName(), "Run");
  // The leftover Idle trigger sends the character straight back, as content authors must expect.
  world.step(kFrame);
  EXPECT_EQ(a.currentStateName(), "Idle");
  EXPECT_FALSE(a.isTriggerSet("Idle"));
}

TEST_F(AnimatorTest, resettingATriggerWithdrawsIt) {
  // Setter and reset both come before any frame, so no transition ever sees the trigger.
  Animator& a = animatorOn("Player", "animations/player.json");
  a.setTrigger("Run");
  a.resetTrigger("Run");
  frames(2);
  EXPECT_EQ(a.currentStateName(), "Idle");
}

TEST_F(AnimatorTest, aBoolMovesThereAndBackAndOnlyTheTestedTriggersAreUsedUp) {
  Animator& a = animatorOn("Player", "animations/player.json");
  a.setBool("Carry", true);
  world.step(kFrame);
  EXPECT_EQ(a.currentStateName(), "CarryIdle");
  a.setTrigger("Run");
  a.setTrigger("Idle");
  world.step(kFrame);
  EXPECT_EQ(a.currentStateName(), "CarryRun");
  EXPECT_FALSE(a.isTriggerSet("Run"));
  // The move to CarryRun tests Run but not Idle, so only Run is used up. A transition must not
  // clear triggers it does not look at.
  EXPECT_TRUE(a.isTriggerSet("Idle"));
  a.setBool("Carry", false);
  // One step only: the Idle trigger is still waiting, and a second frame in Run would take the
  // character on to Idle.
  world.step(kFrame);
  EXPECT_EQ(a.currentStateName(), "Run");
  EXPECT_TRUE(a.getBool("Carry") == false);
}

TEST_F(AnimatorTest, atMostOneTransitionFiresPerFrame) {
  Animator& a = animatorOn("Chain", "animations/chain.json");
  // No parameter is set, so the chain moves on by itself. Without the limit of one transition a
  // frame, this first step could run straight through to C.
  world.step(kFrame);
  EXPECT_EQ(a.currentStateName(), "B");
  world.step(kFrame);
  EXPECT_EQ(a.currentStateName(), "C");
}

// --- int comparisons ---------------------------------------------------------------------

struct IntCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* label;
  const char* comparison;  // the JSON of the condition's comparison
  int value;
  bool fires;
};

// Deriving from both gives each case the animatorOn and world helpers as well as GetParam.
class IntCondition : public AnimatorTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(IntCondition, firesExactlyWhenTheComparisonHolds) {
  // The text is cut just before the comparison, and the tail closes the condition, its list, the
  // transition, its list and the root object in that order. The default of -5 is no case's value,
  // so reading the value back proves that the setter took effect.
  const std::string file = writeController("sit.json", std::string(R"({
    "parameters": [{"name": "SitType", "type": "int", "default": -5}],
    "states": ["Stand", "Sit"],
    "transitions": [{"from": "Stand", "to": "Sit", "conditions": [{"parameter": "SitType", )") +
                                                           GetParam().comparison + "}]}]}");
  Animator& a = animatorOn("Seat", file);
  a.setInteger("SitType", GetParam().value);
  EXPECT_EQ(a.getInteger("SitType"), GetParam().value);
  world.step(kFrame);
  EXPECT_EQ(a.currentStateName(), GetParam().fires ? "Sit" : "Stand");
}

// Each comparison gets one value that satisfies it and one that just misses; for greater and less
// the miss is the bound itself, which shows that both are strict.
const IntCase kIntCases[] = {
    {"EqualsHolds", R"("equals": 2)", 2, true},       {"EqualsFailsOneAbove", R"("equals": 2)", 3, false},
    {"NotEqualsHolds", R"("notEquals": 2)", 1, true}, {"NotEqualsFails", R"("notEquals": 2)", 2, false},
    {"GreaterHolds", R"("greater": 0)", 1, true},     {"GreaterFailsWhenEqual", R"("greater": 0)", 0, false},
    {"LessHolds", R"("less": 0)", -1, true},          {"LessFailsWhenEqual", R"("less": 0)", 0, false},
};

INSTANTIATE_TEST_SUITE_P(Comparisons, IntCondition, ::testing::ValuesIn(kIntCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(AnimatorTest, floatConditionsCompareByOrderAndNonFiniteValuesReadAsZero) {
  const std::string file = writeController("speed.json", R"({
    "parameters": [{"name": "Speed", "type": "float"}],
    "states": ["Walk", "Sprint"],
    "transitions": [{"from": "Walk", "to": "Sprint", "conditions": [{"parameter": "Speed", "greater": 0.5}]},
                    {"from": "Sprint", "to": "Walk", "conditions": [{"parameter": "Speed", "less": 0.5}]}]})");
  Animator& a = animatorOn("Runner", file);
  a.setFloat("Speed", 0.75f);
  world.step(kFrame);
  EXPECT_EQ(a.currentStateName(), "Sprint");
  // NaN compares false with everything, so if it were stored as it is, neither transition could
  // fire and the runner would stay in Sprint. Read as 0, it satisfies "less than 0.5" and leads
  // back to Walk.
  a.setFloat("Speed", std::nanf(""));
  EXPECT_EQ(a.getFloat("Speed"), 0.0f);
  world.step(kFrame);
  EXPECT_EQ(a.currentStateName(), "Walk");
}

// --- any state and exit time --------------------------------------------------------------

TEST_F(AnimatorTest, anAnyStateTransitionLeavesEveryStateButNeverRestartsItsTarget) {
  Animator& a = animatorOn("Chicken", "animations/chicken.json");
  // Peck is entered at frame 120 and lasts 30 frames, so frame 125 falls well inside it.
  frames(125);  // past the 2 s exit time: now pecking
  ASSERT_EQ(a.currentStateName(), "Peck");
  a.setTrigger("Dead");
  world.step(kFrame);
  EXPECT_EQ(a.currentStateName(), "Dead");
  frames(30);
  const double timeInDead = a.stateTime();
  // The frame that enters a state leaves its time at 0, so the 30 frames after it make 0.5 s. The
  // tolerance covers the rounding of repeated addition.
  EXPECT_NEAR(timeInDead, 30 * kFrame, 1e-9);
  // Dead again while dead: the state goes on and the unused trigger waits.
  a.setTrigger("Dead");
  world.step(kFrame);
  EXPECT_EQ(a.currentStateName(), "Dead");
  EXPECT_NEAR(a.stateTime(), timeInDead + kFrame, 1e-9);
  EXPECT_TRUE(a.isTriggerSet("Dead"));
  // Revival reaches Idle, but the Dead trigger left waiting takes the chicken straight back.
  a.setTrigger("Idle");
  world.step(kFrame);
  EXPECT_EQ(a.currentStateName(), "Idle");
  world.step(kFrame);
  EXPECT_EQ(a.currentStateName(), "Dead");
  EXPECT_FALSE(a.isTriggerSet("Dead"));
}

TEST_F(AnimatorTest, anyStateTransitionsWinOverTheStatesOwnExit) {
  Animator& a = animatorOn("Chicken", "animations/chicken.json");
  frames(119);  // 1.983 s: the exit to Peck is due next frame
  ASSERT_EQ(a.currentStateName(), "Idle");
  a.setTrigger("Dead");
  // In this frame both moves are due: Idle reaches its 2 s exit and the Dead trigger is set.
  // Ending in Dead rather than Peck shows which is tried first.
  world.step(kFrame);
  EXPECT_EQ(a.currentStateName(), "Dead");
}

TEST_F(AnimatorTest, anExitTimeTransitionFiresInTheFirstFrameThatReachesIt) {
  Animator& a = animatorOn("Chicken", "animations/chicken.json");
  frames(119);
  EXPECT_EQ(a.currentStateName(), "Idle");
  world.step(kFrame);  // 120 frames of 1/60 s: exactly 2 s, rounding must not make it late
  EXPECT_EQ(a.currentStateName(), "Peck");
  // The new state's clock starts at exactly 0 in the frame of the change.
  EXPECT_EQ(a.stateTime(), 0.0);
  // Peck's own exit comes after 0.5 s, which is 30 frames: still pecking after 29, back in Idle
  // with the next one.
  frames(29);
  EXPECT_EQ(a.currentStateName(), "Peck");
  world.step(kFrame);
  EXPECT_EQ(a.currentStateName(), "Idle");
}

TEST_F(AnimatorTest, timeScaleZeroFreezesStateTimeExitTimesAndTriggers) {
  Animator& a = animatorOn("Chicken", "animations/chicken.json");
  frames(60);
  world.setTimeScale(0);
  const double before = a.stateTime();
  a.setTrigger("Dead");
  // At normal scale these frames would be 10 s, far beyond the 2 s exit, and the trigger would
  // have fired in the first of them.
  frames(600);
  EXPECT_EQ(a.currentStateName(), "Idle");
  // Exact equality is meant: a frozen world must not add even a tiny amount to the state's time.
  EXPECT_EQ(a.stateTime(), before);
  EXPECT_TRUE(a.isTriggerSet("Dead"));
  world.setTimeScale(1);
  world.step(kFrame);
  EXPECT_EQ(a.currentStateName(), "Dead");
}

TEST_F(AnimatorTest, speedScalesStateTimeAndSoExitTimes) {
  Animator& a = animatorOn("Chicken", "animations/chicken.json");
  a.speed = 2;
  // At speed 2 each frame adds 1/30 s of state time, so the 2 s exit falls on frame 60 instead of
  // 120.
  frames(59);
  EXPECT_EQ(a.currentStateName(), "Idle");
  world.step(kFrame);
  EXPECT_EQ(a.currentStateName(), "Peck");
  a.speed = 0;
  // At speed 1 Peck would end after 30 frames; with its clock held at 0 the exit time is never
  // reached.
  frames(100);
  EXPECT_EQ(a.currentStateName(), "Peck");
  EXPECT_EQ(a.stateTime(), 0.0);
}

TEST_F(AnimatorTest, aTransitionDurationReportsTheBlendOutOfThePreviousState) {
  Animator& a = animatorOn("Chicken", "animations/chicken.json");
  frames(120 + 30);  // Idle -> Peck (no blend), then Peck -> Idle with a 0.25 s blend
  ASSERT_EQ(a.currentStateName(), "Idle");
  EXPECT_EQ(a.previousStateName(), "Peck");
  EXPECT_FLOAT_EQ(a.blendWeight(), 0.0f);
  frames(6);
  // Six frames are 0.1 s, and 0.1 / 0.25 = 0.4 of the blend.
  EXPECT_NEAR(a.blendWeight(), 0.4f, 1e-5f);
  frames(9);
  // Fifteen frames are the whole 0.25 s: the weight arrives at 1 and the previous state's name is
  // dropped.
  EXPECT_FLOAT_EQ(a.blendWeight(), 1.0f);
  EXPECT_EQ(a.previousStateName(), "");
}

// --- names the controller does not have ------------------------------------------------

TEST_F(AnimatorTest, anUnknownParameterChangesNothingAndIsReportedOncePerNameInAWorld) {
  // The capture is set up before the Animator, so that messages from loading would be caught as
  // well.
  LogCapture log;
  Animator& a = animatorOn("Player", "animations/player.json");
  a.setBool("Runing", true);
  a.setBool("Runing", true);
  EXPECT_FALSE(a.getBool("Runing"));
  Animator& copy = animatorOn("Player2", "animations/player.json");
  copy.setBool("Runing", true);  // same controller, same name: already reported
  a.setTrigger("Carry");         // wrong kind
  a.setInteger("Level", 3);
  EXPECT_EQ(a.getInteger("Level"), 0);
  frames(2);
  EXPECT_EQ(a.currentStateName(), "Idle");
  EXPECT_FALSE(a.getBool("Carry"));

  const std::string text = log.text();
  auto count = [&](const std::string& needle) {
    int n = 0;
    // Counts every occurrence by searching again from one character past the last hit, so a
    // repeated warning makes the count 2.
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("bool parameter \"Runing\""), 1) << text;
  EXPECT_EQ(count("no trigger parameter \"Carry\" (it is a bool)"), 1) << text;
  EXPECT_EQ(count("no int parameter \"Level\""), 1) << text;
  EXPECT_TRUE(log.contains("warning: Animator on \"Player\": ")) << text;
  EXPECT_TRUE(log.contains("animations/player.json")) << text;
  EXPECT_FALSE(a.hasParameter("Runing", AnimParamKind::Bool));
}

TEST_F(AnimatorTest, hasParameterAnswersByNameAndKindWithoutComplaining) {
  LogCapture log;
  Animator& a = animatorOn("Player", "animations/player.json");
  EXPECT_TRUE(a.hasParameter("Carry", AnimParamKind::Bool));
  EXPECT_TRUE(a.hasParameter("Run", AnimParamKind::Trigger));
  EXPECT_FALSE(a.hasParameter("Run", AnimParamKind::Bool));
  EXPECT_FALSE(a.hasParameter("Jump", AnimParamKind::Trigger));
  // Unlike the getters and setters, this query may ask for names the controller lacks, so it must
  // leave no warning behind.
  EXPECT_TRUE(log.text().empty()) << log.text();
}

// --- bad content -------------------------------------------------------------------------

TEST_F(AnimatorTest, aMissingControllerIsLoggedOnceAndLeavesAQuietEmptyAnimator) {
  LogCapture log;
  Animator& a = animatorOn("Player", "animations/missing.json");
  a.setTrigger("Run");
  a.setBool("Carry", true);
  frames(3);
  EXPECT_EQ(a.currentStateName(), "");
  EXPECT_FALSE(a.isInState("Idle"));
  EXPECT_EQ(a.controllerData(), nullptr);
  const std::string text = log.text();
  // Messages carry the resolved path, so the expected text is normalized in the same way.
  const std::string file = (fixtureContent() / "animations/missing.json").lexically_normal().string();
  EXPECT_NE(text.find("error: Animator on \"Player\": " + file + ": no such file"), std::string::npos)
      << text;
  // The first and the last occurrence coincide, so the error was logged exactly once despite two
  // setters and three frames.
  EXPECT_EQ(text.find("no such file"), text.rfind("no such file")) << text;
  EXPECT_EQ(text.find("parameter"), std::string::npos) << text;  // the cause is reported, not each name

  std::vector<std::string> problems;
  a.checkContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  // The check hands back the bare problem, without the "error: Animator on" part that the log puts
  // before it.
  EXPECT_EQ(problems[0], file + ": no such file");
}

TEST_F(AnimatorTest, theContentCheckListsEachProblemOfABadFileAndAMissingControllerName) {
  // Two separate faults, a state listed twice and a default that is not a state; the check must go
  // on past the first to find both.
  const std::string file = writeController("broken.json", R"({"states": ["A", "A"], "defaultState": "B"})");
  Animator& a = animatorOn("Broken", file);
  std::vector<std::string> problems;
  a.checkContent(problems);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], file + ": state 2: the state \"A\" is listed already");

  Animator& none = animatorOn("Nothing", "");
  // The list is emptied before each check so that it holds the findings of one Animator only.
  problems.clear();
  none.checkContent(problems);
  EXPECT_EQ(problems, std::vector<std::string>{"no controller file set"});

  problems.clear();
  animatorOn("Good", "animations/player.json").checkContent(problems);
  EXPECT_TRUE(problems.empty());
}

// --- life of the component ---------------------------------------------------------------

TEST_F(AnimatorTest, anInactiveObjectsAnimatorWaitsAndGoesOnWhereItWas) {
  Animator& a = animatorOn("Chicken", "animations/chicken.json");
  frames(60);
  a.gameObject().setActive(false);
  // Counted as playing time, these frames would take Idle past its 2 s exit. Only the 60 before
  // and the 60 after count, and together they just reach it.
  frames(120);
  EXPECT_EQ(a.currentStateName(), "Idle");
  EXPECT_NEAR(a.stateTime(), 1.0, 1e-9);
  a.gameObject().setActive(true);
  frames(60);
  EXPECT_EQ(a.currentStateName(), "Peck");
}

TEST_F(AnimatorTest, aCopyPlaysTheSameControllerFromItsDefaultStateWithItsOwnParameters) {
  Animator& a = animatorOn("Player", "animations/player.json");
  a.speed = 0.5f;
  a.setBool("Carry", true);
  world.step(kFrame);
  ASSERT_EQ(a.currentStateName(), "CarryIdle");
  // The public field speed comes along with the copy, while the current state and the parameter
  // values do not: those start from the controller's defaults.
  GameObject& copyObject = world.instantiate(a.gameObject());
  Animator* copy = copyObject.getComponent<Animator>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->speed, 0.5f);
  EXPECT_EQ(copy->currentStateName(), "Idle");
  EXPECT_FALSE(copy->getBool("Carry"));
  EXPECT_EQ(copy->controllerData(), a.controllerData());  // one parsed controller shared
  copy->setTrigger("Run");
  world.step(kFrame);
  EXPECT_EQ(copy->currentStateName(), "Run");
  // The trigger set on the copy must not reach the original, although both use the same parsed
  // controller.
  EXPECT_EQ(a.currentStateName(), "CarryIdle");
}

TEST_F(AnimatorTest, changingTheControllerFieldLoadsTheNewControllerAfresh) {
  Animator& a = animatorOn("Actor", "animations/player.json");
  a.setTrigger("Run");
  world.step(kFrame);
  a.controller = "animations/chicken.json";
  // No step has run since the name changed, so the query itself notices it. Both controllers have
  // an Idle state, so the parameter checks below are what prove that the new one is loaded.
  EXPECT_EQ(a.currentStateName(), "Idle");
  EXPECT_TRUE(a.hasParameter("Dead", AnimParamKind::Trigger));
  EXPECT_FALSE(a.hasParameter("Carry", AnimParamKind::Bool));
}

TEST_F(AnimatorTest, destroyedAnimatorsLeaveTheFramePass) {
  Animator& a = animatorOn("Gone", "animations/player.json");
  world.step(kFrame);
  auto* service = world.service<AnimatorService>();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->animatorCount(), 1u);
  world.destroy(a.gameObject());
  // The count is read only after a frame has followed the destroy call. From here on the reference
  // a must not be used.
  world.step(kFrame);
  EXPECT_EQ(service->animatorCount(), 0u);
  // One more frame shows that the pass also runs with no animators left.
  world.step(kFrame);
}

}  // namespace
}  // namespace tw::testing
