// A text of the overlay, drawn in its object's rect with the bundled font.
// Depends on engine/reflect.
#pragma once

#include <string>

#include "engine/reflect/reflect.h"

namespace tw {

enum class UiTextAlignment { Left, Center, Right };
inline const EnumTable& describeEnum(UiTextAlignment) {
  static const EnumTable table{{"Left", 0}, {"Center", 1}, {"Right", 2}};
  return table;
}

class UiText : public Component {
  TW_COMPONENT(UiText)
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  float fontSize = 32;  // reference pixels, scaled with the overlay
  UiTextAlignment alignment = UiTextAlignment::Center;
  // A counter: when the number it shows grows, it pops and a "+N" floats off it (drawn only).
  bool showRise = false;

  void setText(std::string value) { text = std::move(value); }

  template <class R>
  static void describe(R& r) {
    r.field("text", &UiText::text)
        .field("color", &UiText::color)
        .field("fontSize", &UiText::fontSize)
        .field("alignment", &UiText::alignment)
        .field("showRise", &UiText::showRise)
        .method("SetText", &UiText::setText);
  }
};

}  // namespace tw
