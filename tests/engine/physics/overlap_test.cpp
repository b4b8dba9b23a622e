// The exact overlap tests: a table of shape pairs at touching, shallow and just-apart
// placements, and random placements checked against slow reference distances.
#include "engine/physics/overlap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "shape_builders.h"

namespace tw::testing {
namespace {

// Half the diagonal of a 2 by 2 face: a box of that size turned 45 degrees reaches this far along
// the axis its edge points at.
constexpr float kRoot2 = 1.41421356f;
constexpr float kRoot3 = 1.73205081f;

struct OverlapCase {
  const char* name;
  Shape a;
  Shape b;
  bool overlap;
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

// An edge of the unit-half-extent box at the origin runs along Z through (1, 1). A capsule
// crossing that edge's diagonal at `gap` from it, with both ends well away from the box.
Capsule capsuleAcrossEdge(float gap, float radius) {
  const glm::vec3 normal = glm::normalize(glm::vec3(1, 1, 0));
  const glm::vec3 nearest = glm::vec3(1, 1, 0.3f) + normal * gap;
  // At right angles to both normal and the edge, so nearest stays the closest point of the
  // segment. With gap 0.25 the ends lie near (-0.82, 3.18, 0.3) and (3.18, -0.82, 0.3), so neither
  // cap takes part. Here gap runs to the capsule's axis, so touching means gap equals radius.
  const glm::vec3 along(2, -2, 0);
  return capsule(nearest - along, nearest + along, radius);
}

// A capsule pointing end-on at the corner (1, 1, 1), its near end `gap` + radius away.
Capsule capsuleAtCorner(float gap, float radius) {
  const glm::vec3 u = glm::normalize(glm::vec3(1, 1, 1));
  // Here gap runs from the corner to the capsule's surface, unlike in capsuleAcrossEdge: 0 is
  // touching, and -0.005 with radius 0.5 puts the near end 0.495 from the corner.
  return capsule(glm::vec3(1) + u * (gap + radius), glm::vec3(1) + u * 5.0f, radius);
}

// Boxes whose only separating axis is the cross product of two edges: A turned 45 degrees
// about Z has its top edge along Z at height sqrt 2, B turned 45 degrees about X its bottom
// edge along X at yB - sqrt 2. No face normal of either separates them for yB below 3.8.
Box edgeBoxBelow() { return box({0, 0, 0}, {2, 2, 2}, {0, 0, 45}); }
// With gap 0.001 the centres are 2.829 apart in Y, about 2.0 along a turned face normal of the
// lower box, while the two boxes together reach 2.71 that way. A test of face normals alone would
// therefore report an overlap.
Box edgeBoxAbove(float gap) { return box({0, 2 * kRoot2 + gap, 0}, {2, 2, 2}, {45, 0, 0}); }

const Box kUnitBox = box({0, 0, 0}, {2, 2, 2});  // half extents 1
// The ends are those of the inner segment, so the surface runs from y = -0.5 to y = 1.5. This and
// kUnitBox have to be defined before kCases, which copies them during initialization.
const Capsule kUpright = capsule({0, 0, 0}, {0, 1, 0}, 0.5f);

// Touching counts as overlap. Rows far from the origin leave little room for a tolerance: touching
// must hold near x = 58 despite rounding, yet a gap of 0.0001 near x = 42 must count as apart.
// Rows inside the bounds but off the shape catch a test of bounds alone: a sphere at (1.3, 1.3,
// 1.3) is 0.3 * 1.732 = 0.52 from the corner, more than its radius of 0.5. The axes of the
// touching, nearly parallel capsules are 1.002 apart at the bottom and 1.0 at the top, so the
// right end must be found.
const OverlapCase kCases[] = {
    // sphere - sphere
    {"spheres touching", sphere({0, 0, 0}, 0.5f), sphere({1, 0, 0}, 0.5f), true},
    {"spheres a millimetre into each other", sphere({0, 0, 0}, 0.5f), sphere({0.999f, 0, 0}, 0.5f), true},
    {"spheres a millimetre apart", sphere({0, 0, 0}, 0.5f), sphere({1.001f, 0, 0}, 0.5f), false},
    {"touching spheres far from the origin", sphere({57.3f, 0.4f, -42.1f}, 0.5f),
     sphere({58.3f, 0.4f, -42.1f}, 0.5f), true},
    {"a sphere inside another", sphere({0, 0, 0}, 2.0f), sphere({0.3f, 0, 0}, 0.1f), true},

    // sphere - capsule
    {"a sphere touching a capsule's side", kUpright, sphere({0.75f, 0.5f, 0}, 0.25f), true},
    {"a sphere a millimetre from a capsule's side", kUpright, sphere({0.751f, 0.5f, 0}, 0.25f), false},
    {"a sphere a centimetre into a capsule's cap", kUpright, sphere({0, 1.74f, 0}, 0.25f), true},
    {"a sphere a millimetre above a capsule's cap", kUpright, sphere({0, 1.751f, 0}, 0.25f), false},
    {"a sphere off a capsule's cap rim, inside its bounds", kUpright, sphere({0.55f, 1.55f, 0}, 0.25f),
     false},
    {"a sphere on a capsule's cap rim", kUpright, sphere({0.5f, 1.5f, 0}, 0.25f), true},

    // capsule - capsule
    {"parallel capsules touching", kUpright, capsule({1, 0, 0}, {1, 1, 0}, 0.5f), true},
    {"parallel capsules a centimetre into each other", kUpright, capsule({0.99f, 0, 0}, {0.99f, 1, 0}, 0.5f),
     true},
    {"parallel capsules a millimetre apart", kUpright, capsule({1.001f, 0, 0}, {1.001f, 1, 0}, 0.5f), false},
    {"crossing capsules touching", capsule({-1, 0, 0}, {1, 0, 0}, 0.25f),
     capsule({0, 0.5f, -1}, {0, 0.5f, 1}, 0.25f), true},
    {"crossing capsules 5 mm into each other", capsule({-1, 0, 0}, {1, 0, 0}, 0.25f),
     capsule({0, 0.495f, -1}, {0, 0.495f, 1}, 0.25f), true},
    {"crossing capsules a millimetre apart", capsule({-1, 0, 0}, {1, 0, 0}, 0.25f),
     capsule({0, 0.501f, -1}, {0, 0.501f, 1}, 0.25f), false},
    {"capsules end to end touching", kUpright, capsule({0, 2, 0}, {0, 3, 0}, 0.5f), true},
    {"capsules end to end a millimetre apart", kUpright, capsule({0, 2.001f, 0}, {0, 3, 0}, 0.5f), false},
    {"nearly parallel long capsules touching", capsule({0, 0, 0}, {0, 10, 0}, 0.5f),
     capsule({1.002f, 0, 0}, {1.0f, 10, 0}, 0.5f), true},
    {"nearly parallel long capsules a millimetre apart", capsule({0, 0, 0}, {0, 10, 0}, 0.5f),
     capsule({1.003f, 0, 0}, {1.001f, 10, 0}, 0.5f), false},

    // box - sphere
    {"a sphere touching a box's face", kUnitBox, sphere({1.5f, 0, 0}, 0.5f), true},
    {"a sphere a centimetre into a box's face", kUnitBox, sphere({1.49f, 0, 0}, 0.5f), true},
    {"a sphere a millimetre from a box's face", kUnitBox, sphere({1.501f, 0, 0}, 0.5f), false},
    {"a sphere off a box's corner, inside its bounds", kUnitBox, sphere({1.3f, 1.3f, 1.3f}, 0.5f), false},
    {"a sphere into a box's corner", kUnitBox, sphere({1.28f, 1.28f, 1.28f}, 0.5f), true},
    {"a sphere a centimetre into a turned box's corner", box({0, 0, 0}, {2, 2, 2}, {0, 45, 0}),
     sphere({kRoot2 + 0.49f, 0, 0}, 0.5f), true},
    {"a sphere a millimetre from a turned box's corner", box({0, 0, 0}, {2, 2, 2}, {0, 45, 0}),
     sphere({kRoot2 + 0.501f, 0, 0}, 0.5f), false},
    {"a sphere touching a turned box's corner far from the origin", box({40, 0, -30}, {2, 2, 2}, {0, 45, 0}),
     sphere({40 + kRoot2 + 0.5f, 0, -30}, 0.5f), true},
    {"a sphere a tenth of a millimetre from a turned box's corner far from the origin",
     box({40, 0, -30}, {2, 2, 2}, {0, 45, 0}), sphere({40 + kRoot2 + 0.5001f, 0, -30}, 0.5f), false},
    {"a sphere inside a box", kUnitBox, sphere({0.2f, -0.3f, 0.1f}, 0.1f), true},

    // box - capsule
    {"a capsule lying on a box", kUnitBox, capsule({-3, 1.5f, 0}, {3, 1.5f, 0}, 0.5f), true},
    {"a capsule a millimetre above a box", kUnitBox, capsule({-3, 1.501f, 0}, {3, 1.501f, 0}, 0.5f), false},
    {"a capsule right through a box", kUnitBox, capsule({-5, 0, 0}, {5, 0, 0}, 0.1f), true},
    {"a capsule across a box's edge, touching", kUnitBox, capsuleAcrossEdge(0.25f, 0.25f), true},
    {"a capsule across a box's edge, a centimetre in", kUnitBox, capsuleAcrossEdge(0.24f, 0.25f), true},
    {"a capsule across a box's edge, a millimetre off", kUnitBox, capsuleAcrossEdge(0.251f, 0.25f), false},
    {"a capsule end-on at a box's corner, 5 mm in", kUnitBox, capsuleAtCorner(-0.005f, 0.5f), true},
    {"a capsule end-on at a box's corner, a millimetre off", kUnitBox, capsuleAtCorner(0.001f, 0.5f), false},
    {"an upright capsule beside a turned box's edge, a centimetre in", box({0, 0, 0}, {2, 2, 2}, {0, 45, 0}),
     capsule({kRoot2 + 0.49f, -0.5f, 0}, {kRoot2 + 0.49f, 0.5f, 0}, 0.5f), true},
    {"an upright capsule beside a turned box's edge, a millimetre off", box({0, 0, 0}, {2, 2, 2}, {0, 45, 0}),
     capsule({kRoot2 + 0.501f, -0.5f, 0}, {kRoot2 + 0.501f, 0.5f, 0}, 0.5f), false},
    {"a capsule of no length touching a box", kUnitBox, capsule({1.5f, 0, 0}, {1.5f, 0, 0}, 0.5f), true},

    // box - box
    {"boxes touching face to face", kUnitBox, box({2, 0, 0}, {2, 2, 2}), true},
    {"boxes a centimetre into each other", kUnitBox, box({1.99f, 0, 0}, {2, 2, 2}), true},
    {"boxes a millimetre apart", kUnitBox, box({2.001f, 0, 0}, {2, 2, 2}), false},
    {"a turned box's corner 5 mm into a face", kUnitBox,
     box({1 + kRoot2 - 0.005f, 0, 0}, {2, 2, 2}, {0, 45, 0}), true},
    {"a turned box's corner a millimetre from a face", kUnitBox,
     box({1 + kRoot2 + 0.001f, 0, 0}, {2, 2, 2}, {0, 45, 0}), false},
    {"crossed box edges touching", edgeBoxBelow(), edgeBoxAbove(0.0f), true},
    {"crossed box edges 5 mm into each other", edgeBoxBelow(), edgeBoxAbove(-0.005f), true},
    {"crossed box edges a millimetre apart", edgeBoxBelow(), edgeBoxAbove(0.001f), false},
    {"a box inside a box", kUnitBox, box({0.1f, 0, 0}, {0.5f, 0.5f, 0.5f}, {10, 20, 30}), true},
};

class OverlapTable : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapTable, findsOverlapInEitherOrder) {
  const OverlapCase& c = GetParam();
  EXPECT_EQ(overlaps(c.a, c.b), c.overlap);
  EXPECT_EQ(overlaps(c.b, c.a), c.overlap);
}

INSTANTIATE_TEST_SUITE_P(ShapePairs, OverlapTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OverlapCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// --- Random placements against slow references ---------------------------------------------

// Minimum of a convex function on [0, 1] by golden-section search.
float minimiseConvex(const std::function<float(float)>& f) {
  float lo = 0, hi = 1;
  const float g = 0.6180339887f;
  // Each pass keeps 0.618 of the interval, so after about 35 it is down to float precision and the
  // rest change almost nothing.
  for (int i = 0; i < 80; ++i) {
    const float m1 = hi - g * (hi - lo);
    const float m2 = lo + g * (hi - lo);
    // A convex function that is lower at m1 has a minimum left of m2. On a tie the other branch
    // keeps m1 to hi, which still holds a minimum, also on a flat stretch such as the inside of a
    // box.
    if (f(m1) < f(m2))
      hi = m2;
    else
      lo = m1;
  }
  // The midpoint only approaches the ends of the range, so both are tried as well; a minimum at 0
  // or 1 then comes out exactly.
  return std::min({f(0), f(1), f(0.5f * (lo + hi))});
}

float referenceSegmentSegment(glm::vec3 p0, glm::vec3 p1, glm::vec3 q0, glm::vec3 q1) {
  // Squared distance is convex in both parameters together, so its minimum over t is convex in s
  // and the searches can be nested. Each search makes 2 * 80 + 3 = 163 calls, so one pair costs
  // 163 * 163 = 26569 evaluations: raising kTrials is not cheap.
  return std::sqrt(minimiseConvex([&](float s) {
    const glm::vec3 p = p0 + (p1 - p0) * s;
    // Distance from a point to a segment, itself a convex minimisation.
    return minimiseConvex([&](float t) {
      const glm::vec3 d = p - (q0 + (q1 - q0) * t);
      return glm::dot(d, d);
    });
  }));
}

float referenceSegmentBox(glm::vec3 a, glm::vec3 b, const Box& box) {
  // Convex along the segment because the box is convex. The result is 0 where the segment enters
  // the box, not a negative depth.
  return std::sqrt(minimiseConvex([&](float t) { return pointBoxDistanceSq(a + (b - a) * t, box); }));
}

// The distance between two boxes is reached on an edge of one of them.
float referenceBoxBox(const Box& a, const Box& b) {
  float best = INFINITY;
  // Both directions are needed: when a corner of b faces the middle of a face of a, the closest
  // point lies on an edge of b and on no edge of a. Overlapping boxes give 0, since an edge of one
  // then enters the other.
  for (const auto& [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}})
    for (int axis = 0; axis < 3; ++axis)
      for (int s1 : {-1, 1})
        for (int s2 : {-1, 1}) {
          const int u = (axis + 1) % 3, v = (axis + 2) % 3;
          const glm::vec3 mid = from->center + from->axes[u] * (s1 * from->halfExtents[u]) +
                                from->axes[v] * (s2 * from->halfExtents[v]);
          const glm::vec3 along = from->axes[axis] * from->halfExtents[axis];
          best = std::min(best, referenceSegmentBox(mid - along, mid + along, *to));
        }
  return best;
}

struct RandomShapes {
  // The fixed seed makes a failing trial repeatable with the same build, and each test has its own
  // generator, so running one alone does not change its draws.
  std::mt19937 rng{20240611};
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  glm::vec3 point(float r) { return {uniform(-r, r), uniform(-r, r), uniform(-r, r)}; }
  Box randomBox() {
    return box(point(1.5f), {uniform(0.1f, 2), uniform(0.1f, 2), uniform(0.1f, 2)},
               {uniform(0, 360), uniform(0, 360), uniform(0, 360)});
  }
  Capsule randomCapsule() { return capsule(point(2), point(2), uniform(0.05f, 0.8f)); }
};

// Placements within a millimetre of touching are left to the table above.
constexpr float kMargin = 1e-3f;
constexpr int kTrials = 3000;

TEST(OverlapAgainstReference, capsulePairsAgreeWithTheirClosestDistance) {
  RandomShapes r;
  int decided = 0;
  for (int i = 0; i < kTrials; ++i) {
    const Capsule a = r.randomCapsule(), b = r.randomCapsule();
    // Distance between the axes less both radii: 0.9 with radii 0.3 and 0.5 leaves a gap of 0.1,
    // and a negative value means overlap.
    const float gap = referenceSegmentSegment(a.a, a.b, b.a, b.b) - a.radius - b.radius;
    if (std::abs(gap) < kMargin) continue;
    ++decided;
    ASSERT_EQ(overlaps(a, b), gap < 0) << "trial " << i << " gap " << gap;
  }
  // Keeps the test from passing by skipping: more than 2700 of the 3000 trials must have been
  // compared.
  EXPECT_GT(decided, kTrials * 9 / 10);
}

TEST(OverlapAgainstReference, boxAndCapsuleAgreeWithTheirClosestDistance) {
  RandomShapes r;
  int overlapping = 0;
  for (int i = 0; i < kTrials; ++i) {
    const Box b = r.randomBox();
    const Capsule c = r.randomCapsule();
    const float gap = referenceSegmentBox(c.a, c.b, b) - c.radius;
    if (std::abs(gap) < kMargin) continue;
    overlapping += gap < 0;
    ASSERT_EQ(overlaps(b, c), gap < 0) << "trial " << i << " gap " << gap;
  }
  // Both answers have to occur often, more than 300 and fewer than 2700 overlaps, or the
  // comparison would say little about one of them.
  EXPECT_GT(overlapping, kTrials / 10);
  EXPECT_LT(overlapping, kTrials * 9 / 10);
}

TEST(OverlapAgainstReference, turnedBoxPairsAgreeWithTheirClosestDistance) {
  RandomShapes r;
  int overlapping = 0;
  for (int i = 0; i < kTrials; ++i) {
    const Box a = r.randomBox(), b = r.randomBox();
    const float gap = referenceBoxBox(a, b);
    // Unlike the capsule gaps this one is never negative: overlap gives 0 at any depth, so only
    // small positive gaps can be skipped and 0 is compared as overlap.
    if (gap > 0 && gap < kMargin) continue;
    overlapping += gap == 0;
    ASSERT_EQ(overlaps(a, b), gap == 0) << "trial " << i << " gap " << gap;
  }
  EXPECT_GT(overlapping, kTrials / 10);
  EXPECT_LT(overlapping, kTrials * 9 / 10);
}

}  // namespace
}  // namespace tw::testing
