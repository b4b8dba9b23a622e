// The desktop's input, fed into the game's models: the mouse (or a touch) drives the floating
// virtual joystick, presses overlay buttons and counts as a tap; keys steer and tap; a gamepad's
// left stick steers; Esc pauses and F12 asks for a screenshot. Nothing here knows the window
// system: the window translates its events into these calls, so tests can play it directly.
//
// Pointer rules: a press on the overlay (a raycast target, or within 48 px-wide reach of a
// button smaller than that) belongs to the overlay, and the button under the press is pressed
// when the pointer comes up over it again (through uiClick); it also counts as a tap. The button
// is held from the press until the pointer lets go or is lost (UiButton::beginHold/endHold). A press
// anywhere else is the joystick's (press, drag, release) and a tap (deliverTap). While the
// simulated rewarded video is on screen only its skip button and the video itself take presses;
// while paused nothing reaches the game. Depends on engine/ui, engine/input, engine/control and
// engine/device.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/pause_control.h"
#include "engine/world/lifetime.h"

namespace tw {

class UiButton;
class VirtualJoystick;
class World;

enum class DesktopKey { Other, Escape, F12, Up, Down, Left, Right, Space, Enter };

class DesktopInput {
 public:
  static constexpr float kMinTouchTarget = 48;  // pixels
  static constexpr float kStickDeadZone = 0.2f;

  void pointerDown(World& world, glm::vec2 position);
  void pointerMove(World& world, glm::vec2 position);
  void pointerUp(World& world, glm::vec2 position);
  // The window lost the pointer (focus lost, the button let go outside): lets the stick go.
  void cancelPointer();

  // `repeat`: the system's key repeat of a held key.
  void keyDown(World& world, DesktopKey key, bool repeat);
  void keyUp(DesktopKey key);
  // Forgets held keys (focus lost).
  void releaseKeys();
  // Left stick axes as the pad reports them, -1..1, y pointing down.
  void gamepadStick(glm::vec2 axes);
  void gamepadButton(World& world);

  // A text field has the keyboard: keys neither steer nor tap.
  void setTyping(bool typing) { typing_ = typing; }
  bool typing() const { return typing_; }

  // Once per frame before the world's step: the held keys or the stick into the joystick.
  void beginFrame(World& world);
  // Once per frame after the step.
  void endFrame(World& world) { pause_.hold(world); }

  PauseControl& pause() { return pause_; }
  const PauseControl& pause() const { return pause_; }
  bool takeScreenshotRequest();

  glm::vec2 pointerPosition() const { return pointer_; }
  bool pointerHeld() const { return held_; }
  // The button a held pointer went down on, for drawing it pressed.
  const UiButton* heldButton() const { return heldButton_.get(); }
  // The keys' or the pad's direction: x right, y up.
  glm::vec2 steering() const;

 private:
  VirtualJoystick* joystickOf(World& world) const;

  PauseControl pause_;
  glm::vec2 pointer_{0.0f};
  bool held_ = false;
  bool onOverlay_ = false;
  Ref<UiButton> heldButton_;
  Ref<VirtualJoystick> stick_;
  bool up_ = false, down_ = false, left_ = false, right_ = false;
  glm::vec2 pad_{0.0f};
  bool typing_ = false;
  bool screenshotAsked_ = false;
};

// The button a press at `point` is meant for: the one the overlay's hit test reaches, or, where
// the press hits nothing of the overlay, a pressable button within reach when its rect is grown
// to `minSize` pixels each way. Null when none.
UiButton* buttonForPress(const World& world, glm::vec2 point, float minSize);

}  // namespace tw
