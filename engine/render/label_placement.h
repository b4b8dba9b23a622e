// Where a label in the world may show on the screen: kept inside the screen's edges, and faded
// where it passes under the overlay's boxes, so that no label runs off the screen or reads
// through the top bar ("DAY 1" over a hen's "Age: 1/3").
//
// Plain code on screen boxes (window pixels, y down), tested headless; the scene renderer
// measures each label's box through the view and moves and fades its glyphs by the result.
// Depends on engine/ui (ScreenRect) and glm.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/ui_rect.h"

namespace tw {

class GameObject;

struct LabelPlacement {
  glm::vec2 shift{0.0f};  // pixels to move the label by
  float alpha = 1;        // times the label's own alpha
};

// `box`: the label on screen as drawn; `screen`: the screen's size; `covers`: the overlay's
// opaque boxes (panels, bars, buttons) over the world. `canMove`: a label that faces the
// camera may slide along the screen; one lying in the world (a price on a mat) stays where it
// is and fades by the part of it outside the screen instead.
LabelPlacement placeLabel(const ScreenRect& box, glm::vec2 screen, const std::vector<ScreenRect>& covers,
                          bool canMove);

// The boxes of `elements` (the overlay in draw order) that hide the world under them, in pixels
// of a screen `screen` big, scaled by `toPixels` (drawable pixels per window point): panels
// with a background, filled images that are no icon and are mostly opaque, and buttons drawn as
// keys. Full-screen panels (the start screen's tap area, the dimming) hide nothing here.
std::vector<ScreenRect> overlayCovers(const std::vector<GameObject*>& elements, glm::vec2 screen,
                                      float toPixels);

// The share of `box` that lies under any of `covers` (overlapping covers counted once).
float coveredShare(const ScreenRect& box, const std::vector<ScreenRect>& covers);

}  // namespace tw
