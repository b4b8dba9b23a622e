// Routing pointer, keys and pad into the joystick, the overlay, taps, the video and the pause.
#include "engine/render/desktop_input.h"

#include <algorithm>
#include <cmath>

#include "engine/control/taps.h"
#include "engine/device/device_services.h"
#include "engine/device/simulated_ad_service.h"
#include "engine/input/input_state.h"
#include "engine/input/virtual_joystick.h"
#include "engine/render/ad_video_layout.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_service.h"
#include "engine/world/world.h"

namespace tw {

namespace {

SimulatedAdService* videoOnScreen(World& world) {
  auto* ads = DeviceServices::of(world).as<SimulatedAdService>();
  return ads && ads->isShowingVideo() ? ads : nullptr;
}

ScreenRect grown(ScreenRect r, float minSize) {
  const glm::vec2 size = glm::max(r.size, glm::vec2(minSize));
  return {r.center() - size * 0.5f, size};
}

}  // namespace

UiButton* buttonForPress(const World& world, glm::vec2 point, float minSize) {
  if (uiHitTest(world, point)) return uiButtonAt(world, point);
  const glm::vec2 screen = uiScreenSize(world);
  const std::vector<GameObject*> elements = uiElementsInDrawOrder(world);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    UiButton* button = (*it)->getComponent<UiButton>();
    if (!button || !button->canPress()) continue;
    const ScreenRect rect = screenRectOf(**it, screen);
    if (rect.size.x >= minSize && rect.size.y >= minSize) continue;
    if (rect.size.x <= 0 || rect.size.y <= 0) continue;  // scaled away: nothing to reach
    if (grown(rect, minSize).contains(point)) return button;
  }
  return nullptr;
}

VirtualJoystick* DesktopInput::joystickOf(World& world) const {
  for (VirtualJoystick* j : world.findObjectsOfType<VirtualJoystick>())
    if (j->enabled()) return j;
  return nullptr;
}

void DesktopInput::pointerDown(World& world, glm::vec2 position) {
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
  pointer_ = position;
  if (held_) cancelPointer();
  if (pause_.paused()) return;
  if (SimulatedAdService* video = videoOnScreen(world)) {
    // The skip button before it may be used is just more of the video.
    if (video->canSkip() && adVideoLayout(uiScreenSize(world)).skipButton.contains(position)) {
      video->skip();
    } else {
      video->click();
    }
    return;
  }
  held_ = true;
  const bool onOverlay = uiHitTest(world, position) != nullptr;
  UiButton* button = buttonForPress(world, position, kMinTouchTarget);
  onOverlay_ = onOverlay || button;
  if (onOverlay_) {
    heldButton_ = button;
    // A click is a tap too; the button itself is pressed when the pointer comes up on it, and
    // held from now until the pointer lets go.
    world.ensureService<InputState>().tap();
    if (button) button->beginHold();
    return;
  }
  if (VirtualJoystick* stick = joystickOf(world)) {
    stick->press(position);
    stick_ = stick;
  }
  deliverTap(world);
}

void DesktopInput::pointerMove(World&, glm::vec2 position) {
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
  pointer_ = position;
  if (held_ && stick_) stick_->drag(position);
}

void DesktopInput::pointerUp(World& world, glm::vec2 position) {
  if (std::isfinite(position.x) && std::isfinite(position.y)) pointer_ = position;
  if (!held_) return;
  UiButton* button = heldButton_.get();
  const bool overlay = onOverlay_;
  cancelPointer();
  if (!overlay || !button || pause_.paused() || videoOnScreen(world)) return;
  // Pressed only if the pointer comes up over the button it went down on: sliding off cancels.
  if (uiButtonAt(world, pointer_) == button) {
    uiClick(world, pointer_);
  } else if (buttonForPress(world, pointer_, kMinTouchTarget) == button) {
    button->press();
  }
}

void DesktopInput::cancelPointer() {
  if (stick_) stick_->release();
  // Let go before a click on the way up, so the button hears its release first.
  if (UiButton* button = heldButton_.get()) button->endHold();
  stick_ = nullptr;
  heldButton_ = nullptr;
  held_ = false;
  onOverlay_ = false;
}

void DesktopInput::keyDown(World& world, DesktopKey key, bool repeat) {
  if (key == DesktopKey::F12) {
    if (!repeat) screenshotAsked_ = true;
    return;
  }
  if (key == DesktopKey::Escape) {
    // The video is a pause of its own; pausing under it would only confuse the resume.
    if (!repeat && !videoOnScreen(world)) {
      pause_.toggle(world);
      if (pause_.paused()) cancelPointer();
    }
    return;
  }
  if (typing_ || pause_.paused() || videoOnScreen(world)) return;
  switch (key) {
    case DesktopKey::Up:
      up_ = true;
      break;
    case DesktopKey::Down:
      down_ = true;
      break;
    case DesktopKey::Left:
      left_ = true;
      break;
    case DesktopKey::Right:
      right_ = true;
      break;
    default:
      break;
  }
  if (!repeat) deliverTap(world);
}

void DesktopInput::keyUp(DesktopKey key) {
  switch (key) {
    case DesktopKey::Up:
      up_ = false;
      break;
    case DesktopKey::Down:
      down_ = false;
      break;
    case DesktopKey::Left:
      left_ = false;
      break;
    case DesktopKey::Right:
      right_ = false;
      break;
    default:
      break;
  }
}

void DesktopInput::releaseKeys() { up_ = down_ = left_ = right_ = false; }

void DesktopInput::gamepadStick(glm::vec2 axes) {
  pad_ = std::isfinite(axes.x) && std::isfinite(axes.y) ? axes : glm::vec2(0.0f);
}

void DesktopInput::gamepadButton(World& world) {
  if (pause_.paused() || videoOnScreen(world)) return;
  deliverTap(world);
}

glm::vec2 DesktopInput::steering() const {
  const glm::vec2 keys(static_cast<float>(right_) - static_cast<float>(left_),
                       static_cast<float>(up_) - static_cast<float>(down_));
  if (keys != glm::vec2(0.0f)) return glm::normalize(keys);
  // A radial dead zone, rescaled so just past it starts slow instead of jumping to 20 %.
  const glm::vec2 stick(pad_.x, -pad_.y);
  const float length = std::min(glm::length(stick), 1.0f);
  if (length <= kStickDeadZone) return glm::vec2(0.0f);
  return glm::normalize(stick) * ((length - kStickDeadZone) / (1 - kStickDeadZone));
}

void DesktopInput::beginFrame(World& world) {
  pause_.hold(world);
  if (held_ && stick_ && !stick_->isPressed()) cancelPointer();
  VirtualJoystick* stick = joystickOf(world);
  if (!stick) return;
  const bool blocked = typing_ || pause_.paused() || videoOnScreen(world);
  stick->setDirection(blocked ? glm::vec2(0.0f) : steering());
}

bool DesktopInput::takeScreenshotRequest() {
  const bool asked = screenshotAsked_;
  screenshotAsked_ = false;
  return asked;
}

}  // namespace tw
