// Easing curves: their ends and their shapes in between.
#include <gtest/gtest.h>

#include "engine/tween/ease.h"
#include "tween_test_util.h"

namespace tw::testing {
namespace {

// Checks applyEase against values worked out by hand. The EaseCase rows each fix one curve at one
// moment, and EaseTest compares them within a small tolerance. The plain tests then look at whole
// curves: both ends of each listed curve, and a sweep that separates the one overshooting curve
// from those that stay between 0 and 1.
struct EaseCase {
  const char* name;
  Ease ease;
  float t;
  float expected;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, eachCurveHasItsValueInsideTheRange) {
  const EaseCase c = GetParam();
  EXPECT_NEAR(applyEase(c.ease, c.t), c.expected, 1e-5f);
}

// The expected values follow from the formulas: out-quad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and
// in-out-quad at 0.75 is 1 - 2 * 0.25 * 0.25 = 0.875.
INSTANTIATE_TEST_SUITE_P(Curves, EaseTest,
                         ::testing::Values(EaseCase{"linear", Ease::Linear, 0.3f, 0.3f},
                                           EaseCase{"inQuadHalf", Ease::InQuad, 0.5f, 0.25f},
                                           EaseCase{"outQuadHalf", Ease::OutQuad, 0.5f, 0.75f},
                                           EaseCase{"outQuadQuarter", Ease::OutQuad, 0.25f, 0.4375f},
                                           EaseCase{"inOutQuadQuarter", Ease::InOutQuad, 0.25f, 0.125f},
                                           EaseCase{"inOutQuadHalf", Ease::InOutQuad, 0.5f, 0.5f},
                                           EaseCase{"inOutQuadThreeQuarters", Ease::InOutQuad, 0.75f, 0.875f},
                                           EaseCase{"outCubicHalf", Ease::OutCubic, 0.5f, 0.875f},
                                           EaseCase{"outBackHalf", Ease::OutBack, 0.5f, 1.0876975f}),
                         CaseName());

TEST(EaseEnds, everyCurveStartsAtZeroAndEndsAtOne) {
  // The curves are listed by hand, so a new Ease value is covered only once it is added here.
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::OutBack}) {
    EXPECT_FLOAT_EQ(applyEase(e, 0.0f), 0.0f) << describeEnum(e).nameOf(static_cast<int>(e)).value();
    EXPECT_FLOAT_EQ(applyEase(e, 1.0f), 1.0f) << describeEnum(e).nameOf(static_cast<int>(e)).value();
  }
}

TEST(EaseEnds, outBackOvershootsBeforeSettlingWhileTheOthersStayWithinTheRange) {
  float highestBack = 0;
  // Counting in whole steps makes t exactly 0 and exactly 1 at the ends, where a repeated addition
  // of 0.01 would drift.
  for (int i = 0; i <= 100; ++i) {
    const float t = i / 100.0f;
    highestBack = std::max(highestBack, applyEase(Ease::OutBack, t));
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic}) {
      EXPECT_GE(applyEase(e, t), 0.0f);
      EXPECT_LE(applyEase(e, t), 1.0f);
    }
  }
  EXPECT_GT(highestBack, 1.05f);
}

}  // namespace
}  // namespace tw::testing
