// Exact overlap tests between world-space shapes, and the closest distances behind them.
//
// Touching counts as overlapping. There is no margin beyond float rounding: a character that
// steps a millimetre onto a volume is inside it in that same step. Depends on shapes.h.
#pragma once

#include "engine/physics/shapes.h"

namespace tw {

// Gaps up to this many metres count as touching. Float transforms 60 m from the origin round
// to a few micrometres, so exact contact survives rotation and scaling; a real gap of a
// tenth of a millimetre does not.
inline constexpr float kTouchTolerance = 1e-5f;

bool overlaps(const Box& a, const Box& b);
bool overlaps(const Box& a, const Sphere& b);
bool overlaps(const Box& a, const Capsule& b);
bool overlaps(const Sphere& a, const Sphere& b);
bool overlaps(const Sphere& a, const Capsule& b);
bool overlaps(const Capsule& a, const Capsule& b);
inline bool overlaps(const Sphere& a, const Box& b) { return overlaps(b, a); }
inline bool overlaps(const Capsule& a, const Box& b) { return overlaps(b, a); }
inline bool overlaps(const Capsule& a, const Sphere& b) { return overlaps(b, a); }
bool overlaps(const Shape& a, const Shape& b);

// Squared closest distances; 0 when the two touch or intersect.
float pointSegmentDistanceSq(glm::vec3 p, glm::vec3 a, glm::vec3 b);
float segmentSegmentDistanceSq(glm::vec3 p0, glm::vec3 p1, glm::vec3 q0, glm::vec3 q1);
float pointBoxDistanceSq(glm::vec3 p, const Box& box);
float segmentBoxDistanceSq(glm::vec3 a, glm::vec3 b, const Box& box);

}  // namespace tw
