// An image of the overlay: a sprite by name, or a plain colour when the name is empty, filling
// its object's rect. `fillAmount` draws only part of it (progress bars and radial timers), and a
// raycast target catches clicks, so the button it belongs to (or that it covers) gets them.
// Depends on engine/reflect.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"

namespace tw {

class UiImage : public Component {
  TW_COMPONENT(UiImage)
 public:
  Color color{1, 1, 1, 1};
  std::string sprite;    // empty: a plain colour
  float fillAmount = 1;  // 0..1 of the image drawn
  bool raycastTarget = true;

  // Keeps the amount inside 0..1 (a NaN reads as 0), so a timer overshooting its end draws a
  // full image and a division by zero draws none.
  void setFillAmount(float amount) { fillAmount = amount > 0 ? std::min(amount, 1.0f) : 0.0f; }

  void checkContent(std::vector<std::string>& problems) const override {
    if (!(fillAmount >= 0 && fillAmount <= 1)) problems.push_back("fillAmount must be from 0 to 1");
  }

  template <class R>
  static void describe(R& r) {
    r.field("color", &UiImage::color)
        .field("sprite", &UiImage::sprite)
        .field("fillAmount", &UiImage::fillAmount)
        .field("raycastTarget", &UiImage::raycastTarget)
        .method("SetFillAmount", &UiImage::setFillAmount);
  }
};

}  // namespace tw
