// Jumps: a straight line eased out-quad, arcs of the jump power on the vertical axis, and an exact
// landing, in world and in parent space.
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/jump_track.h"
#include "tween_test_util.h"

namespace tw::testing {
namespace {

// Runs jumps in a World and compares the object's position with a straight line plus an arc worked
// out in the test. Tests that look part-way turn an eased progress back into time with
// outQuadTimeFor, so their expected values can be written in terms of progress. Tests of the
// landing step until the handle stops playing and then compare, exactly where no parent transform
// comes between. The arc function is also called directly for progress at and beyond both ends.
constexpr glm::vec3 kFrom{1.0f, 2.0f, 3.0f};
constexpr glm::vec3 kTo{4.3f, 0.7f, -2.1f};
constexpr float kPower = 0.5f;

struct ArcCase {
  const char* name;
  int jumps;
  float eased;       // progress of the whole timeline after out-quad
  // Within one jump the height is 4p(1 - p) for that jump's own progress p: at 0.9 of a single
  // jump, 4 * 0.9 * 0.1 = 0.36. With two jumps, 0.25 of the whole is p = 0.5 of the first, which
  // is its peak.
  float arcOfPower;  // expected height above the line, in jump powers
};

class JumpArcTest : public TweenFixture, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(JumpArcTest, theObjectIsOnTheLinePlusTheArcOfTheEasedProgress) {
  const ArcCase c = GetParam();
  object.setPosition(kFrom);
  const float duration = 0.3f;
  jump(object, kTo, kPower, c.jumps, duration);
  runSeconds(world, duration * outQuadTimeFor(c.eased));
  const glm::vec3 line = kFrom + (kTo - kFrom) * c.eased;
  expectNear(object.position(), line + glm::vec3(0, kPower * c.arcOfPower, 0), 1e-3f);
}

// Zero jumps has the same expected height as one jump, so a count of 0 must neither flatten the
// arc nor divide by zero.
INSTANTIATE_TEST_SUITE_P(
    Arcs, JumpArcTest,
    ::testing::Values(ArcCase{"onePeak", 1, 0.5f, 1.0f}, ArcCase{"oneQuarterIsAParabola", 1, 0.25f, 0.75f},
                      ArcCase{"oneNearTheEnd", 1, 0.9f, 0.36f}, ArcCase{"twoFirstPeak", 2, 0.25f, 1.0f},
                      ArcCase{"twoTouchDownBetween", 2, 0.5f, 0.0f}, ArcCase{"twoSecondPeak", 2, 0.75f, 1.0f},
                      ArcCase{"threeMiddlePeak", 3, 0.5f, 1.0f}, ArcCase{"zeroCountsAsOne", 0, 0.5f, 1.0f}),
    CaseName());

TEST(JumpArc, isZeroAtBothEndsAndOutsideTheTimeline) {
  for (int jumps : {1, 2, 5}) {
    EXPECT_EQ(jumpArc(0.0f, kPower, jumps), 0.0f);
    EXPECT_EQ(jumpArc(1.0f, kPower, jumps), 0.0f);
    EXPECT_EQ(jumpArc(1.08f, kPower, jumps), 0.0f);  // an overshooting ease does not start a new arc
    EXPECT_EQ(jumpArc(-0.1f, kPower, jumps), 0.0f);
  }
}

struct LandingCase {
  const char* name;
  float duration;
  double frame;
};

class JumpLandingTest : public TweenFixture, public ::testing::WithParamInterface<LandingCase> {};

// The comparison is exact, so even a rounding error left by the last interpolation step would fail
// it.
TEST_P(JumpLandingTest, aWorldJumpLandsExactlyOnItsTarget) {
  const LandingCase c = GetParam();
  object.setPosition(kFrom);
  Tween t = jump(object, kTo, kPower, 1, c.duration);
  while (t.isPlaying()) world.step(c.frame);
  EXPECT_EQ(object.position(), kTo);
}

TEST_P(JumpLandingTest, aLocalJumpLandsExactlyOnItsLocalTarget) {
  const LandingCase c = GetParam();
  // The parent is moved and turned so that local and world coordinates differ; a jump that mixed
  // up the two spaces would miss the target.
  GameObject& parent = world.createObject("Parent");
  parent.setPosition({3, 1, 0});
  parent.setEulerAngles({0, 90, 0});
  object.setParent(&parent, false);
  object.setLocalPosition(kFrom);
  Tween t = jumpLocal(object, kTo, kPower, 2, c.duration);
  while (t.isPlaying()) world.step(c.frame);
  EXPECT_EQ(object.localPosition(), kTo);
}

// Most durations are not a whole number of frames, so the last step passes the end: 0.37 s in
// steps of 0.045 s ends on the ninth, at 0.405 s. The overshoot must not carry the object past its
// target.
INSTANTIATE_TEST_SUITE_P(
    FrameRates, JumpLandingTest,
    ::testing::Values(LandingCase{"short60fps", 0.11f, 1.0 / 60}, LandingCase{"long60fps", 0.5f, 1.0 / 60},
                      LandingCase{"at30fps", 0.3f, 1.0 / 30}, LandingCase{"at144fps", 0.05f, 1.0 / 144},
                      LandingCase{"unevenFrames", 0.37f, 0.045}, LandingCase{"zeroDuration", 0.0f, 1.0 / 60}),
    CaseName());

TEST_F(TweenFixture, theHighestPointOfARealRunIsOneJumpPowerAboveTheLine) {
  // The target has the start's height, so the line is level and the object's rise above its start
  // is the arc alone.
  const glm::vec3 flatTarget{4.0f, kFrom.y, -1.0f};
  object.setPosition(kFrom);
  Tween t = jump(object, flatTarget, kPower, 1, 0.3f);
  float highest = 0;
  float lowest = 0;
  while (t.isPlaying()) {
    world.step(kFrame);
    highest = std::max(highest, object.position().y - kFrom.y);
    lowest = std::min(lowest, object.position().y - kFrom.y);
  }
  // Frames only sample the arc, so the exact peak can be missed: frame 5 of 18 has an eased
  // progress of about 0.478 and a height of about 0.998 of the power, well within the one percent
  // allowed.
  EXPECT_NEAR(highest, kPower, 0.01f * kPower);
  EXPECT_EQ(lowest, 0.0f);
}

// An arc added in the parent's space would be tilted by its 30 degree pitch and doubled by its
// scale. The end is compared with a tolerance because the world position is reached through the
// parent's transform.
TEST_F(TweenFixture, aWorldJumpOfAChildOfATurnedScaledParentArcsOnTheWorldVertical) {
  GameObject& parent = world.createObject("Parent");
  parent.setPosition({5, 0, 0});
  parent.setEulerAngles({30, 90, 0});
  parent.setLocalScale(glm::vec3(2.0f));
  object.setParent(&parent, false);
  object.setPosition(kFrom);
  const float duration = 0.3f;
  Tween t = jump(object, kTo, kPower, 1, duration);
  runSeconds(world, duration * outQuadTimeFor(0.5));
  expectNear(object.position(), (kFrom + kTo) * 0.5f + glm::vec3(0, kPower, 0), 1e-3f);
  while (t.isPlaying()) world.step(kFrame);
  expectNear(object.position(), kTo, 1e-5f);
}

TEST_F(TweenFixture, aLocalJumpArcsOnTheParentsVerticalAxis) {
  GameObject& parent = world.createObject("Parent");
  parent.setEulerAngles({90, 0, 0});  // the parent's up is the world's forward
  object.setParent(&parent, false);
  object.setLocalPosition(kFrom);
  const float duration = 0.3f;
  jumpLocal(object, kTo, kPower, 1, duration);
  runSeconds(world, duration * outQuadTimeFor(0.5));
  expectNear(object.localPosition(), (kFrom + kTo) * 0.5f + glm::vec3(0, kPower, 0), 1e-3f);
}

TEST_F(TweenFixture, aJumpStartsFromWhereTheObjectIsWhenItFirstAdvancesNotWhenItWasAsked) {
  object.setPosition({0, 0, 0});
  const float duration = 0.3f;
  // A jump power of zero leaves only the line, so the mid-point depends on nothing but the start
  // and the target.
  jump(object, kTo, 0.0f, 1, duration);
  object.setPosition(kFrom);  // moved after the jump was started, in the same frame
  runSeconds(world, duration * outQuadTimeFor(0.5));
  expectNear(object.position(), (kFrom + kTo) * 0.5f, 1e-3f);
}

TEST_F(TweenFixture, anEaseSetOnTheHandleDrivesTheWholeJump) {
  object.setPosition(kFrom);
  const float duration = 0.3f;
  jump(object, kTo, kPower, 2, duration).setEase(Ease::Linear);
  runSeconds(world, duration * 0.25);
  // Under a linear ease a quarter of the time is a quarter of the way, the first peak of two
  // jumps. Had the default out-quad stayed on, progress would be 0.4375 and the arc well below its
  // peak.
  expectNear(object.position(), kFrom + (kTo - kFrom) * 0.25f + glm::vec3(0, kPower, 0), 1e-3f);
}

}  // namespace
}  // namespace tw::testing
