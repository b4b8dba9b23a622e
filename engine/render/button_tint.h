// The shade the overlay lays over a button to show its state. A button whose image is fully
// see-through is a tap area (the start screen's "tap anywhere"), not a key: it shows no state,
// so the pointer resting on it does not wash the whole screen out. Depends on nothing.
#pragma once

namespace tw {

enum class ButtonTint { None, Disabled, Pressed, Hovered };

struct ButtonState {
  bool seen = true;  // the button has a look of its own to shade
  bool canPress = true;
  bool held = false;  // the pointer went down on this button and is still down
  bool pointerOver = false;
};

ButtonTint buttonTint(const ButtonState& state);

}  // namespace tw
