// Scale-to and moves along a local axis: their mid-points and exact ends.
#include "tween_test_util.h"

namespace tw::testing {
namespace {

// Steps scale and single-axis move tweens through a World and checks them on the way and at the
// end. Points on the way are found by turning an eased progress into time with outQuadTimeFor and
// compared with a tolerance, while end values must match exactly. MoveAxisTest repeats its checks
// for each axis, using AxisCase to pair the axis with its vector index.
TEST_F(TweenFixture, scaleToPassesTheEasedMidpointAndEndsExactlyOnTheTarget) {
  object.setLocalScale({1.0f, 2.0f, 0.5f});
  const glm::vec3 target{1.3f, 0.7f, 2.9f};
  Tween t = scaleTo(object, target, 0.25f);
  runSeconds(world, 0.25 * outQuadTimeFor(0.5));
  expectNear(object.localScale(), (glm::vec3(1.0f, 2.0f, 0.5f) + target) * 0.5f, 1e-3f);
  while (t.isPlaying()) world.step(kFrame);
  EXPECT_EQ(object.localScale(), target);
}

TEST_F(TweenFixture, scaleToANumberScalesAllThreeAxes) {
  object.setLocalScale({1.0f, 2.0f, 3.0f});
  scaleTo(object, 1.2f, 0.15f);
  runFrames(world, 20);
  EXPECT_EQ(object.localScale(), glm::vec3(1.2f));
}

// Both tweens write the same property in each frame, so the one started last decides what is seen.
// A scale above 1 after three frames would mean that the tween towards 1.3 had written last.
TEST_F(TweenFixture, tweensOfOneObjectApplyInTheOrderTheyWereStarted) {
  scaleTo(object, 1.3f, 0.2f);
  scaleTo(object, 0.5f, 0.2f);
  runFrames(world, 3);
  const float mid = object.localScale().x;
  EXPECT_LT(mid, 1.0f);  // the later tween wrote last
  runFrames(world, 20);
  EXPECT_EQ(object.localScale(), glm::vec3(0.5f));
}

struct AxisCase {
  const char* name;
  Axis axis;
  int index;
};

class MoveAxisTest : public TweenFixture, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(MoveAxisTest, movingByAnOffsetChangesOnlyThatCoordinate) {
  const AxisCase c = GetParam();
  const glm::vec3 start{0.4f, -1.0f, 2.5f};
  object.setLocalPosition(start);
  Tween t = moveLocalAxis(object, c.axis, -1.2f, 2.0f);
  runFrames(world, 30);
  // Another coordinate changed by other code while the move runs stays changed.
  const int other = (c.index + 1) % 3;
  glm::vec3 p = object.localPosition();
  p[other] = 7.0f;
  object.setLocalPosition(p);
  // Out-quad reaches 0.75 at half the time, which is 1 s of the 2 s. The 30 frames already run
  // account for 0.5 s, hence the subtraction.
  runSeconds(world, 2.0 * outQuadTimeFor(0.75) - 0.5);  // 0.75 of the way
  EXPECT_NEAR(object.localPosition()[c.index], start[c.index] - 1.2f * 0.75f, 1e-3f);
  while (t.isPlaying()) world.step(kFrame);
  glm::vec3 expected = start;
  // Written as start plus offset so that it rounds as that float sum does; the exact comparison
  // below depends on it.
  expected[c.index] = start[c.index] + -1.2f;
  expected[other] = 7.0f;
  EXPECT_EQ(object.localPosition(), expected);
}

TEST_P(MoveAxisTest, movingToAValueEndsOnIt) {
  const AxisCase c = GetParam();
  const glm::vec3 start{0.4f, -1.0f, 2.5f};
  object.setLocalPosition(start);
  Tween t = moveLocalAxisTo(object, c.axis, 0.06f, 0.75f);
  while (t.isPlaying()) world.step(kFrame);
  glm::vec3 expected = start;
  expected[c.index] = 0.06f;
  EXPECT_EQ(object.localPosition(), expected);
}

INSTANTIATE_TEST_SUITE_P(Axes, MoveAxisTest,
                         ::testing::Values(AxisCase{"x", Axis::X, 0}, AxisCase{"y", Axis::Y, 1},
                                           AxisCase{"z", Axis::Z, 2}),
                         CaseName());

TEST_F(TweenFixture, aLocalMoveIsInTheParentsSpace) {
  GameObject& parent = world.createObject("Conveyor");
  parent.setEulerAngles({0, 90, 0});
  parent.setLocalScale(glm::vec3(2.0f));
  object.setParent(&parent, false);
  // The offset of 1 counts in the parent's units, so the parent's turn and double scale show only
  // in the world position.
  Tween t = moveLocalAxis(object, Axis::X, 1.0f, 0.2f);
  while (t.isPlaying()) world.step(kFrame);
  EXPECT_EQ(object.localPosition(), glm::vec3(1, 0, 0));
  expectNear(object.position(), parent.transformPoint({1, 0, 0}), 1e-5f);
}

}  // namespace
}  // namespace tw::testing
