// Stick geometry, dead zone, and the move events sent through content bindings.
#include "engine/input/virtual_joystick.h"

#include <cmath>

#include "engine/input/input_state.h"
#include "engine/input/method_binding.h"
#include "engine/platform/log.h"
#include "engine/world/world.h"

namespace tw {
namespace {

bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

glm::vec2 clampLength(glm::vec2 v) {
  const float length = glm::length(v);
  return length > 1.0f ? v / length : v;
}

}  // namespace

// Platform events may carry garbage (a NaN from a driver, a touch at infinity); such an event
// is dropped rather than let it poison the direction every game system reads.
void VirtualJoystick::press(glm::vec2 screenPosition) {
  if (!finite(screenPosition)) return;
  pressed_ = true;
  centre_ = touch_ = screenPosition;
}

void VirtualJoystick::drag(glm::vec2 screenPosition) {
  if (!pressed_ || !finite(screenPosition)) return;
  touch_ = screenPosition;
}

void VirtualJoystick::release() { pressed_ = false; }

void VirtualJoystick::setDirection(glm::vec2 direction) {
  setDirection_ = finite(direction) ? clampLength(direction) : glm::vec2(0.0f);
}

glm::vec2 VirtualJoystick::rawDirection() const {
  if (!pressed_) return setDirection_;
  glm::vec2 offset = touch_ - centre_;
  offset.y = -offset.y;  // window y grows downwards; the stick's y is up the screen
  if (radius > 0) return clampLength(offset / radius);
  // No travel: any movement away from the centre is full deflection.
  const float length = glm::length(offset);
  return length > 0 ? offset / length : glm::vec2(0.0f);
}

glm::vec2 VirtualJoystick::direction() const {
  if (!activated) return glm::vec2(0.0f);
  const glm::vec2 v = rawDirection();
  const float threshold = std::isfinite(deadZone) && deadZone > 0 ? deadZone : 0.0f;
  return glm::length(v) > threshold ? v : glm::vec2(0.0f);
}

bool VirtualJoystick::isMoving() const { return direction() != glm::vec2(0.0f); }

void VirtualJoystick::dispatchMoveEvents() {
  // Deactivation tells the listeners nothing: the code that switches the stick off decides what
  // the character does meanwhile. When it comes back on with the stick held out, that is a new
  // move start.
  if (!activated) {
    reportedMoving_ = false;
    return;
  }
  const bool moving = isMoving();
  if (moving == reportedMoving_) return;
  reportedMoving_ = moving;
  if (moving)
    callBinding("onMoveStart", onMoveStartTarget, onMoveStartComponent, onMoveStartMethod, startWarned_);
  else
    callBinding("onMoveEnd", onMoveEndTarget, onMoveEndComponent, onMoveEndMethod, endWarned_);
}

void VirtualJoystick::callBinding(const char* event, const Ref<GameObject>& target,
                                  const std::string& component, const std::string& method, bool& warned) {
  if (bindingIsEmpty(target, method)) return;
  std::string problem;
  const BoundMethod bound = resolveBinding(target, component, method, problem);
  if (!bound.method) {
    // Once per event: the stick starts and stops many times a minute.
    if (!warned) logWarning("VirtualJoystick on \"" + gameObject().path() + "\": " + event + ": " + problem);
    warned = true;
    return;
  }
  bound.method->call(*bound.component, Json());
}

void VirtualJoystick::OnEnable() { world().ensureService<InputState>().addJoystick(*this); }

void VirtualJoystick::OnDisable() {
  // Like deactivation: a hidden stick ends nothing, and shown again it starts afresh.
  reportedMoving_ = false;
  if (auto* input = world().service<InputState>()) input->removeJoystick(*this);
}

void VirtualJoystick::checkContent(std::vector<std::string>& problems) const {
  struct Event {
    const char* name;
    const Ref<GameObject>& target;
    const std::string& component;
    const std::string& method;
  };
  const Event events[] = {{"onMoveStart", onMoveStartTarget, onMoveStartComponent, onMoveStartMethod},
                          {"onMoveEnd", onMoveEndTarget, onMoveEndComponent, onMoveEndMethod}};
  for (const Event& e : events) {
    if (bindingIsEmpty(e.target, e.method)) continue;
    std::string problem;
    if (!resolveBinding(e.target, e.component, e.method, problem).method)
      problems.push_back(std::string(e.name) + ": " + problem);
  }
}

}  // namespace tw
