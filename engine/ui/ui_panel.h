// A panel of the overlay: an object whose active flag shows and hides it with all it holds.
//
// A panel may draw a background colour over its rect (alpha 0: none) and may cover the whole
// screen ("tap to start"). A panel with a visible background catches clicks, so a button behind
// an open panel cannot be pressed through it. Depends on engine/world.
#pragma once

#include "engine/reflect/reflect.h"

namespace tw {

class UiPanel : public Component {
  TW_COMPONENT(UiPanel)
 public:
  Color backgroundColor{0, 0, 0, 0};
  bool fullScreen = false;

  void show();
  void hide();
  // Seen by the player: the panel's object and all its parents are active.
  bool isShown() const;
  bool hasBackground() const { return backgroundColor.a > 0; }

  template <class R>
  static void describe(R& r) {
    r.field("backgroundColor", &UiPanel::backgroundColor)
        .field("fullScreen", &UiPanel::fullScreen)
        .method("Show", &UiPanel::show)
        .method("Hide", &UiPanel::hide);
  }
};

}  // namespace tw
