// The follow camera's offset and its per-frame easing.
#include "game/shell/player_camera_follow.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/world/world.h"

namespace tw {

namespace {

// Any unit vector at right angles to `v` (a unit vector).
glm::vec3 perpendicular(glm::vec3 v) {
  const glm::vec3 axis = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  return glm::normalize(glm::cross(v, axis));
}

}  // namespace

glm::vec3 slerpPositions(glm::vec3 from, glm::vec3 to, float t) {
  // A NaN factor would poison the camera for good; it moves nowhere instead.
  t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
  if (t == 0.0f) return from;
  if (t == 1.0f) return to;
  // In doubles, with the angle from atan2: acos of a float dot product is off by 1e-4 rad near
  // small angles, which is where a converging camera spends its time.
  const glm::dvec3 a(from);
  const glm::dvec3 b(to);
  const double fromLength = glm::length(a);
  const double toLength = glm::length(b);
  const double share = t;
  // From or to the origin there is no direction to turn: only the length changes.
  if (fromLength < 1e-9 || toLength < 1e-9) return glm::vec3(glm::mix(a, b, share));
  const glm::dvec3 ua = a / fromLength;
  const glm::dvec3 ub = b / toLength;
  const double length = fromLength + (toLength - fromLength) * share;
  const glm::dvec3 normal = glm::cross(ua, ub);
  const double sine = glm::length(normal);
  const double angle = std::atan2(sine, glm::dot(ua, ub));
  if (angle < 1e-12) return glm::vec3(ua * length);
  // Opposite directions have no single great arc; any one of them will do.
  const glm::dvec3 axis = sine < 1e-12 ? glm::dvec3(perpendicular(glm::vec3(ua))) : normal / sine;
  const glm::dvec3 direction = glm::angleAxis(angle * share, axis) * ua;
  return glm::vec3(direction * length);
}

void PlayerCameraFollow::Awake() { claimInstance(); }

void PlayerCameraFollow::OnDestroy() { releaseInstance(); }

void PlayerCameraFollow::Start() { measureOffset(); }

void PlayerCameraFollow::measureOffset() {
  if (offsetMeasured_ || !player) return;
  _cameraoffset = gameObject().position() - player->position();
  offsetMeasured_ = true;
}

void PlayerCameraFollow::LateUpdate() {
  // A player set after the camera started is measured when it first appears, so the camera
  // keeps the scene's framing instead of diving onto the character.
  measureOffset();
  if (!player) return;
  Pos = player->position() + _cameraoffset;
  gameObject().setPosition(slerpPositions(gameObject().position(), Pos, Smooth));
}

}  // namespace tw
