// Exact overlap tests: separating axes for two boxes, closest distances for everything round.
#include "engine/physics/overlap.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_precision.hpp>

namespace tw {
namespace {

bool withinRadius(float distanceSq, float radius) {
  const float r = radius + kTouchTolerance;
  return distanceSq <= r * r;
}

glm::vec3 toBoxSpace(glm::vec3 p, const Box& box) {
  const glm::vec3 d = p - box.center;
  return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

float localBoxDistanceSq(glm::vec3 local, glm::vec3 half) {
  const glm::vec3 excess = glm::max(glm::abs(local) - half, glm::vec3(0.0f));
  return glm::dot(excess, excess);
}

}  // namespace

float pointSegmentDistanceSq(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  const glm::vec3 d = b - a;
  const float len2 = glm::dot(d, d);
  float t = len2 > 0 ? glm::dot(p - a, d) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const glm::vec3 gap = p - (a + d * t);
  return glm::dot(gap, gap);
}

float segmentSegmentDistanceSq(glm::vec3 p0f, glm::vec3 p1f, glm::vec3 q0f, glm::vec3 q1f) {
  // Double precision: for nearly parallel segments a*e - b*b cancels, and in float the
  // closest pair it picks could be millimetres off the true one.
  const glm::dvec3 p0(p0f), q0(q0f);
  const glm::dvec3 d1 = glm::dvec3(p1f) - p0;
  const glm::dvec3 d2 = glm::dvec3(q1f) - q0;
  const glm::dvec3 r = p0 - q0;
  const double a = glm::dot(d1, d1);
  const double e = glm::dot(d2, d2);
  const double f = glm::dot(d2, r);
  constexpr double kDegenerate = 1e-18;
  double s = 0;
  double t = 0;
  if (a <= kDegenerate && e <= kDegenerate) {
    // both are points
  } else if (a <= kDegenerate) {
    t = std::clamp(f / e, 0.0, 1.0);
  } else {
    const double c = glm::dot(d1, r);
    if (e <= kDegenerate) {
      s = std::clamp(-c / a, 0.0, 1.0);
    } else {
      const double b = glm::dot(d1, d2);
      const double denom = a * e - b * b;
      // Parallel: any s is as good as another until t clamps, which the code below fixes.
      s = denom > 1e-12 * a * e ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0, 1.0);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0, 1.0);
      }
    }
  }
  const glm::dvec3 gap = (p0 + d1 * s) - (q0 + d2 * t);
  return static_cast<float>(glm::dot(gap, gap));
}

float pointBoxDistanceSq(glm::vec3 p, const Box& box) {
  return localBoxDistanceSq(toBoxSpace(p, box), box.halfExtents);
}

float segmentBoxDistanceSq(glm::vec3 a, glm::vec3 b, const Box& box) {
  // In box space the squared distance along the segment is convex and piecewise quadratic,
  // with pieces joined where the segment crosses a face plane. On each piece the axes outside
  // their slab are fixed, so the piece's minimum has a closed form; the least of them is exact.
  const glm::vec3 p0 = toBoxSpace(a, box);
  const glm::vec3 d = toBoxSpace(b, box) - p0;
  const glm::vec3 half = box.halfExtents;
  float cuts[8];
  int count = 0;
  cuts[count++] = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0f) continue;
    for (float bound : {-half[i], half[i]}) {
      const float t = (bound - p0[i]) / d[i];
      if (t > 0.0f && t < 1.0f) cuts[count++] = t;
    }
  }
  cuts[count++] = 1.0f;
  // At most eight values: an insertion sort (std::sort here trips a false -Warray-bounds).
  for (int k = 1; k < count; ++k)
    for (int m = k; m > 0 && cuts[m - 1] > cuts[m]; --m) std::swap(cuts[m - 1], cuts[m]);
  auto at = [&](float t) { return localBoxDistanceSq(p0 + d * t, half); };
  float best = at(0.0f);
  for (int k = 0; k + 1 < count && best > 0.0f; ++k) {
    const float t0 = cuts[k];
    const float t1 = cuts[k + 1];
    const glm::vec3 mid = p0 + d * (0.5f * (t0 + t1));
    float num = 0.0f;
    float den = 0.0f;
    for (int i = 0; i < 3; ++i) {
      float bound;
      if (mid[i] > half[i])
        bound = half[i];
      else if (mid[i] < -half[i])
        bound = -half[i];
      else
        continue;
      num += d[i] * (p0[i] - bound);
      den += d[i] * d[i];
    }
    const float t = den > 0.0f ? std::clamp(-num / den, t0, t1) : t0;
    best = std::min({best, at(t), at(t1)});
  }
  return best;
}

bool overlaps(const Sphere& a, const Sphere& b) {
  const glm::vec3 d = a.center - b.center;
  return withinRadius(glm::dot(d, d), a.radius + b.radius);
}

bool overlaps(const Sphere& a, const Capsule& b) {
  return withinRadius(pointSegmentDistanceSq(a.center, b.a, b.b), a.radius + b.radius);
}

bool overlaps(const Capsule& a, const Capsule& b) {
  return withinRadius(segmentSegmentDistanceSq(a.a, a.b, b.a, b.b), a.radius + b.radius);
}

bool overlaps(const Box& a, const Sphere& b) {
  return withinRadius(pointBoxDistanceSq(b.center, a), b.radius);
}

bool overlaps(const Box& a, const Capsule& b) {
  return withinRadius(segmentBoxDistanceSq(b.a, b.b, a), b.radius);
}

bool overlaps(const Box& a, const Box& b) {
  // Separating axes: the 3 face normals of each box and the 9 cross products of their edges.
  // The small epsilon keeps nearly parallel edges, whose cross product is almost zero, from
  // producing a separating axis out of rounding noise.
  constexpr float kParallelEpsilon = 1e-6f;
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::abs(r[i][j]) + kParallelEpsilon;
    }
  const glm::vec3 offset = b.center - a.center;
  const float t[3] = {glm::dot(offset, a.axes[0]), glm::dot(offset, a.axes[1]), glm::dot(offset, a.axes[2])};
  const glm::vec3 ea = a.halfExtents;
  const glm::vec3 eb = b.halfExtents;

  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::abs(t[i]) > ea[i] + rb + kTouchTolerance) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::abs(dist) > ra + eb[j] + kTouchTolerance) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      // Axis a_i x b_j, not normalised: every term carries its length, the tolerance too.
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      const float length = std::sqrt(std::max(0.0f, 1.0f - r[i][j] * r[i][j]));
      if (std::abs(dist) > ra + rb + kTouchTolerance * length) return false;
    }
  }
  return true;
}

bool overlaps(const Shape& a, const Shape& b) {
  return std::visit([](const auto& x, const auto& y) { return overlaps(x, y); }, a, b);
}

}  // namespace tw
