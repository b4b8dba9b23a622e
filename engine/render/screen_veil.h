// A see-through colour over the whole screen: the background of a full-screen panel, the start
// screen's dimming. Blending it over a finished frame costs a software rasterizer another pass
// over every pixel; instead the frame is drawn already veiled. Every colour drawn before the veil
// (the world, and the overlay's elements under the panel) goes through `over`, and the panel's
// own fill is left out. Blending is affine, so a colour veiled before it is blended equals one
// blended and then veiled: the picture is the same.
// Depends on engine/ui (the elements' order) and engine/reflect's Color.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/reflect/color.h"

namespace tw {

class GameObject;

struct ScreenVeil {
  Color color{0, 0, 0, 0};  // its colour, and its alpha: how much of it covers what is under it

  // `c` as it shows under the veil; its alpha is kept for blending.
  Color over(Color c) const {
    const float a = color.a;
    return {c.r * (1 - a) + color.r * a, c.g * (1 - a) + color.g * a, c.b * (1 - a) + color.b * a, c.a};
  }
};

struct FoundVeil {
  ScreenVeil veil;
  std::size_t index = 0;  // the veiling panel's place among the elements
};

// The first full-screen panel with a background among overlay elements in draw order, if any.
std::optional<FoundVeil> findScreenVeil(const std::vector<GameObject*>& elementsInDrawOrder);

}  // namespace tw
