// Where an overlay element sits on the screen: anchors, pivot, offset and size, laid out from a
// reference resolution of 1280x720.
//
// Screen coordinates are pixels from the top-left corner, y pointing down (as mouse and touch
// positions arrive). An element is placed inside the rect of its parent: the nearest parent
// object's rect, the whole screen for an element with none. Sizes and offsets are reference
// pixels, scaled uniformly by screen height / 720, so the overlay keeps its proportions on every
// screen and a wider screen gives the anchors more room left and right. Depends on engine/world.
#pragma once

#include <glm/glm.hpp>

#include "engine/reflect/reflect.h"

namespace tw {

inline constexpr glm::vec2 kUiReferenceResolution{1280, 720};

struct ScreenRect {
  glm::vec2 min{0};
  glm::vec2 size{0};

  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  // Half-open, so a point on the edge two rects share belongs to one of them only.
  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
  }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Reference pixels to screen pixels: screen height / 720 (0 for an empty screen).
float uiScale(glm::vec2 screenSize);

class UiRect : public Component {
  TW_COMPONENT(UiRect)
 public:
  glm::vec2 anchor{0.5f, 0.5f};    // the point of the parent rect it hangs from, 0..1 each way
  glm::vec2 pivot{0.5f, 0.5f};     // the point of its own rect that sits there, 0..1 each way
  glm::vec2 offset{0.0f};          // reference pixels from the anchor to the pivot
  glm::vec2 size{100.0f, 100.0f};  // reference pixels
  int order = 0;                   // draw order among its siblings; higher draws later (on top)
  // The width follows the parent's: the parent's width less `size.x` (the two margins together),
  // so a bar spans a 4:3 screen as it spans a 16:9 one instead of running off its sides.
  bool stretchWidth = false;

  ScreenRect screenRect(glm::vec2 screenSize) const;

  template <class R>
  static void describe(R& r) {
    r.field("anchor", &UiRect::anchor)
        .field("pivot", &UiRect::pivot)
        .field("offset", &UiRect::offset)
        .field("size", &UiRect::size)
        .field("order", &UiRect::order)
        .field("stretchWidth", &UiRect::stretchWidth);
  }
};

// The screen rect of any object of the overlay. An object without a UiRect covers its parent's
// rect; a full-screen panel covers the screen. The objects' local scale (x, y) scales an element
// and everything in it about its pivot, as a tweened button "punch" expects.
ScreenRect screenRectOf(const GameObject& object, glm::vec2 screenSize);

}  // namespace tw
