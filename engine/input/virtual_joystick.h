// The virtual joystick: a floating stick that a touch or mouse drag moves, or that keys, a
// gamepad or a script set directly. Game code reads direction() each frame; content binds the
// move-start and move-end events to reflected methods (docs/engine/input.md).
//
// Model only: the platform feeds it, nothing here draws. Depends on engine_core and input's
// method bindings.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"

namespace tw {

class VirtualJoystick : public Component {
  TW_COMPONENT(VirtualJoystick)

  // Fraction of full deflection below which the stick counts as at rest.
  float deadZone = 0.1f;
  // Pixels from the press point to full deflection.
  float radius = 100;
  // While false the stick reports no movement and sends no events.
  bool activated = true;

  // Called when the stick leaves the dead zone and when it comes back (or is let go). The
  // component type may be left empty: the first component of the target with that method.
  Ref<GameObject> onMoveStartTarget;
  std::string onMoveStartComponent;
  std::string onMoveStartMethod;
  Ref<GameObject> onMoveEndTarget;
  std::string onMoveEndComponent;
  std::string onMoveEndMethod;

  // Touch or mouse, in window pixels with y growing downwards. The press point becomes the
  // stick's centre; drags without a press are ignored.
  void press(glm::vec2 screenPosition);
  void drag(glm::vec2 screenPosition);
  void release();
  // Keys, gamepad or a script: x right, y up, length clamped to 1. Used while no touch is held.
  void setDirection(glm::vec2 direction);

  // x right, y up (up the screen), each in [-1, 1]; zero inside the dead zone or while not
  // activated.
  glm::vec2 direction() const;
  bool isMoving() const;
  bool isPressed() const { return pressed_; }
  // For drawing the stick: where the press began and where the finger is now.
  glm::vec2 pressCentre() const { return centre_; }
  glm::vec2 touchPosition() const { return touch_; }

  // Sends the move events that the stick's changes since the last call call for. The input
  // service calls it at the start of every frame, so bound methods run inside the frame.
  void dispatchMoveEvents();

  void OnEnable() override;
  void OnDisable() override;
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("deadZone", &VirtualJoystick::deadZone)
        .field("radius", &VirtualJoystick::radius)
        .field("activated", &VirtualJoystick::activated)
        .field("onMoveStartTarget", &VirtualJoystick::onMoveStartTarget)
        .field("onMoveStartComponent", &VirtualJoystick::onMoveStartComponent)
        .field("onMoveStartMethod", &VirtualJoystick::onMoveStartMethod)
        .field("onMoveEndTarget", &VirtualJoystick::onMoveEndTarget)
        .field("onMoveEndComponent", &VirtualJoystick::onMoveEndComponent)
        .field("onMoveEndMethod", &VirtualJoystick::onMoveEndMethod);
  }

 private:
  glm::vec2 rawDirection() const;
  void callBinding(const char* event, const Ref<GameObject>& target, const std::string& component,
                   const std::string& method, bool& warned);

  bool pressed_ = false;
  glm::vec2 centre_{0.0f};
  glm::vec2 touch_{0.0f};
  glm::vec2 setDirection_{0.0f};
  // What the bound methods were last told: a start without its end yet.
  bool reportedMoving_ = false;
  bool startWarned_ = false;
  bool endWarned_ = false;
};

}  // namespace tw
