/*
 * Turns the joystick's direction into a step across the horizontal plane and a limited turn toward
 * it, once per frame. worldDirection rotates the stick by the view yaw, and stickDirection applies
 * the reverse rotation, so a caller that knows where to go can work out how to hold the stick. The
 * turn follows the direction asked for, even where the nav mesh shortens or bends the step.
 */
#include "engine/control/character_mover.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/nav/nav_service.h"
#include "engine/world/world.h"

namespace tw {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// Partial deflection keeps its length and anything beyond 1 is cut to 1. With yaw 90, stick (0,
// 0.5) gives (0.5, 0, 0).
glm::vec3 CharacterMover::worldDirection(glm::vec2 stick) const {
  const float length = glm::length(stick);
  if (length < 1e-6f) return glm::vec3(0.0f);
  const float yaw = glm::radians(viewYaw);
  // Stick x is screen right, y is screen up; with yaw 0 those are world +X and +Z.
  const float c = std::cos(yaw), s = std::sin(yaw);
  const glm::vec3 dir(stick.x * c + stick.y * s, 0.0f, -stick.x * s + stick.y * c);
  return dir * (std::min(length, 1.0f) / length);
}

// Height is dropped and the result has full length: with yaw 90, world (1, 0, 0) gives stick (0,
// 1).
glm::vec2 CharacterMover::stickDirection(glm::vec3 worldDir) const {
  glm::vec2 flat(worldDir.x, worldDir.z);
  const float length = glm::length(flat);
  if (length < 1e-6f) return glm::vec2(0.0f);
  flat /= length;
  const float yaw = glm::radians(viewYaw);
  const float c = std::cos(yaw), s = std::sin(yaw);
  return glm::vec2(flat.x * c - flat.y * s, flat.x * s + flat.y * c);
}

void CharacterMover::Update() {
  if (!joystick) return;
  const glm::vec3 dir = worldDirection(joystick->direction());
  const float dt = static_cast<float>(world().deltaTime());
  if (dt <= 0.0f || glm::dot(dir, dir) < 1e-8f) return;

  GameObject& self = gameObject();
  const glm::vec3 from = self.position();
  glm::vec3 to = from + dir * speed * dt;
  if (keepOnNavMesh) {
    if (NavService* nav = world().service<NavService>(); nav && nav->hasMesh()) {
      to = nav->moveAlongSurface(from, to);
      to.y = from.y;  // the character's pivot keeps its height; the mesh only bounds the plane
    }
  }
  self.setPosition(to);

  // Turn toward the direction of travel, at most turnDegreesPerSecond.
  const float wanted = std::atan2(dir.x, dir.z);
  const glm::vec3 fwd = self.forward();
  const float current = std::atan2(fwd.x, fwd.z);
  // Wrapped below to take the short way round: from 170 to -170 degrees the raw -340 becomes +20.
  float delta = wanted - current;
  while (delta > kPi) delta -= 2 * kPi;
  while (delta < -kPi) delta += 2 * kPi;
  const float maxTurn = glm::radians(turnDegreesPerSecond) * dt;
  const float turn = std::clamp(delta, -maxTurn, maxTurn);
  // Rebuilt from yaw alone, so any tilt the object had is lost.
  self.setRotation(glm::angleAxis(current + turn, glm::vec3(0, 1, 0)));
}

void CharacterMover::checkContent(std::vector<std::string>& problems) const {
  if (!joystick) problems.push_back("\"joystick\" is not set: nothing moves the character");
}

void registerControlComponents() { registerComponent<CharacterMover>(); }

}  // namespace tw
