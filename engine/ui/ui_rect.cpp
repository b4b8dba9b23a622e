// Laying out overlay rects from anchors, recursively through the parents.
#include "engine/ui/ui_rect.h"

#include "engine/ui/ui_panel.h"

#include <algorithm>

namespace tw {

namespace {

// Works out screen rects by recursing up to the root, or to the nearest full-screen panel, then
// applying each UiRect on the way down. Objects without a UiRect pass their parent's layout on
// unchanged. Nothing is cached, so every query walks the chain again.
struct Layout {
  ScreenRect rect;
  glm::vec2 scale;  // reference pixels to screen pixels here, the parents' scales included
};

glm::vec2 planarScale(const GameObject& o) { return glm::vec2(o.localScale()); }

Layout layoutOf(const GameObject& object, glm::vec2 screen) {
  const UiPanel* panel = object.getComponent<UiPanel>();
  // Tested before the parent is visited, so such a panel ignores its own UiRect and all scales
  // above it.
  if (panel && panel->fullScreen) return {{glm::vec2(0), screen}, glm::vec2(uiScale(screen))};
  const Layout parent = object.parent() ? layoutOf(*object.parent(), screen)
                                        : Layout{{glm::vec2(0), screen}, glm::vec2(uiScale(screen))};
  const UiRect* rect = object.getComponent<UiRect>();
  if (!rect) return parent;
  const glm::vec2 scale = parent.scale * planarScale(object);
  const glm::vec2 anchorPoint = parent.rect.min + rect->anchor * parent.rect.size;
  const glm::vec2 pivotPoint = anchorPoint + rect->offset * parent.scale;
  glm::vec2 size = rect->size * scale;
  // When stretched, size.x is the width left free: parent 800, size.x 100, scale 2 gives 800 - 200
  // = 600.
  if (rect->stretchWidth) size.x = std::max(0.0f, parent.rect.size.x - rect->size.x * scale.x);
  return {{pivotPoint - rect->pivot * size, size}, scale};
}

}  // namespace

float uiScale(glm::vec2 screenSize) {
  if (screenSize.x <= 0 || screenSize.y <= 0) return 0;
  return screenSize.y / kUiReferenceResolution.y;
}

ScreenRect UiRect::screenRect(glm::vec2 screenSize) const { return screenRectOf(gameObject(), screenSize); }

ScreenRect screenRectOf(const GameObject& object, glm::vec2 screenSize) {
  return layoutOf(object, screenSize).rect;
}

}  // namespace tw
