// Bounds of the world-space shapes.
#include "engine/physics/shapes.h"

namespace tw {

bool Aabb::finite() const {
  // x - x is 0 for every finite x and NaN for NaN and the infinities.
  const glm::vec3 zero = (min - min) + (max - max);
  return zero.x == 0.0f && zero.y == 0.0f && zero.z == 0.0f;
}

Aabb bounds(const Box& box) {
  const glm::vec3 reach = glm::abs(box.axes[0]) * box.halfExtents.x +
                          glm::abs(box.axes[1]) * box.halfExtents.y +
                          glm::abs(box.axes[2]) * box.halfExtents.z;
  return {box.center - reach, box.center + reach};
}

Aabb bounds(const Sphere& sphere) {
  const glm::vec3 r(sphere.radius);
  return {sphere.center - r, sphere.center + r};
}

Aabb bounds(const Capsule& capsule) {
  const glm::vec3 r(capsule.radius);
  return {glm::min(capsule.a, capsule.b) - r, glm::max(capsule.a, capsule.b) + r};
}

Aabb bounds(const Shape& shape) {
  return std::visit([](const auto& s) { return bounds(s); }, shape);
}

}  // namespace tw
