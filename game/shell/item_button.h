// One button of a row of buttons that share a parent: selecting it switches the highlight image
// of every button of the row off and its own on, and tells the HUD which index was chosen.
// Depends on engine/ui (images) and the HUD's single instance.
#pragma once

#include "engine/reflect/reflect.h"

namespace tw {

class ItemButton : public Component {
  TW_COMPONENT(ItemButton)

  void Select(int index);

  template <class R>
  static void describe(R& r) {
    r.method("Select", &ItemButton::Select);
  }
};

}  // namespace tw
