// Moves the player's character from the virtual joystick, kept on the nav mesh.
//
// Up on the screen is away from the camera: the stick's direction is turned by `viewYaw` (the
// camera's yaw in degrees) into the world's horizontal plane. The character turns to face where
// it goes. Scaled time, so nothing moves while the time scale is 0. Depends on engine/input and
// engine/nav.
#pragma once

#include <glm/glm.hpp>

#include "engine/input/virtual_joystick.h"
#include "engine/reflect/reflect.h"

namespace tw {

class CharacterMover : public Component {
  TW_COMPONENT(CharacterMover)
  Ref<VirtualJoystick> joystick;
  float speed = 5.0f;  // metres per second at full deflection
  float turnDegreesPerSecond = 720.0f;
  float viewYaw = 0.0f;
  bool keepOnNavMesh = true;

  void Update() override;
  void checkContent(std::vector<std::string>& problems) const override;

  // The world direction (unit or zero) a stick direction means for this character.
  glm::vec3 worldDirection(glm::vec2 stick) const;
  // The stick direction that walks the character along `worldDirection`.
  glm::vec2 stickDirection(glm::vec3 worldDirection) const;

  template <class R>
  static void describe(R& r) {
    r.field("joystick", &CharacterMover::joystick)
        .field("speed", &CharacterMover::speed)
        .field("turnDegreesPerSecond", &CharacterMover::turnDegreesPerSecond)
        .field("viewYaw", &CharacterMover::viewYaw)
        .field("keepOnNavMesh", &CharacterMover::keepOnNavMesh);
  }
};

void registerControlComponents();

}  // namespace tw
