// Shorthands for world-space shapes in the physics tests.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/shapes.h"

namespace tw::testing {

inline Box box(glm::vec3 center, glm::vec3 size, glm::vec3 eulerDegrees = glm::vec3(0.0f)) {
  Box b;
  b.center = center;
  const glm::mat3 axes = glm::mat3_cast(glm::quat(glm::radians(eulerDegrees)));
  // A glm matrix is indexed by column, so axes[i] is the turned local axis i: 45 degrees about Y
  // takes X to (0.707, 0, -0.707).
  for (int i = 0; i < 3; ++i) b.axes[i] = axes[i];
  b.halfExtents = 0.5f * size;
  return b;
}

inline Sphere sphere(glm::vec3 center, float radius) { return Sphere{center, radius}; }

inline Capsule capsule(glm::vec3 a, glm::vec3 b, float radius) { return Capsule{a, b, radius}; }

}  // namespace tw::testing
