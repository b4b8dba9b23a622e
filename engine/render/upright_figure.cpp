// The screen column through a point is the plane through the eye that holds the camera's up; a
// figure's vertical tipped into that plane (the least turn that gets it there) draws upright.
#include "engine/render/upright_figure.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tw {

glm::mat4 uprightOnScreen(const glm::vec3& feet, const ViewSetup& view) {
  const glm::vec3 sight = feet - view.eye;
  glm::vec3 normal = glm::cross(sight, view.up);
  const float n = glm::length(normal);
  if (n < 1e-6f) return glm::mat4(1.0f);
  normal /= n;
  const glm::vec3 worldUp(0, 1, 0);
  glm::vec3 up = worldUp - glm::dot(worldUp, normal) * normal;
  const float u = glm::length(up);
  // A column nearly level (the camera rolled on its side): nothing upright to tip towards.
  if (u < 1e-3f) return glm::mat4(1.0f);
  up /= u;
  const glm::vec3 axis = glm::cross(worldUp, up);
  const float sine = glm::length(axis);
  if (sine < 1e-6f) return glm::mat4(1.0f);
  const float angle = std::min(std::atan2(sine, glm::dot(worldUp, up)), glm::radians(kMaxUprightTurnDegrees));
  const glm::quat turn = glm::angleAxis(angle, axis / sine);
  return glm::translate(glm::mat4(1.0f), feet) * glm::mat4_cast(turn) *
         glm::translate(glm::mat4(1.0f), -feet);
}

}  // namespace tw
