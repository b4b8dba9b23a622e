// The shade over a button: disabled beats pressed beats hovered, and a see-through tap area
// shows none of them.
#include "engine/render/button_tint.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(ButtonTint, followsTheButtonsStateAndLeavesTapAreasClear) {
  struct Case {
    bool seen, canPress, held, over;
    ButtonTint tint;
  };
  const Case cases[] = {
      {true, true, false, false, ButtonTint::None},    {true, true, false, true, ButtonTint::Hovered},
      {true, true, true, true, ButtonTint::Pressed},   {true, true, true, false, ButtonTint::None},
      {true, false, true, true, ButtonTint::Disabled}, {true, false, false, false, ButtonTint::Disabled},
      {false, true, false, true, ButtonTint::None},    {false, true, true, true, ButtonTint::None},
      {false, false, false, false, ButtonTint::None},
  };
  for (const Case& c : cases) {
    ButtonState state;
    state.seen = c.seen;
    state.canPress = c.canPress;
    state.held = c.held;
    state.pointerOver = c.over;
    EXPECT_EQ(buttonTint(state), c.tint)
        << "seen " << c.seen << " canPress " << c.canPress << " held " << c.held << " over " << c.over;
  }
}

}  // namespace
}  // namespace tw
