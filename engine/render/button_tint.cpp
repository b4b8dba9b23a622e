// Choosing a button's shade.
#include "engine/render/button_tint.h"

namespace tw {

// The order of the tests is the precedence: disabled hides pressed and hovered, and a held button
// loses its shade once the pointer leaves it.
ButtonTint buttonTint(const ButtonState& state) {
  if (!state.seen) return ButtonTint::None;
  if (!state.canPress) return ButtonTint::Disabled;
  if (state.held && state.pointerOver) return ButtonTint::Pressed;
  if (state.pointerOver) return ButtonTint::Hovered;
  return ButtonTint::None;
}

}  // namespace tw
