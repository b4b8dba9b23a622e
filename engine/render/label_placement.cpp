// Keeping labels on the screen and out from under the overlay.
#include "engine/render/label_placement.h"

#include <algorithm>

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_panel.h"
#include "engine/world/game_object.h"

namespace tw {

namespace {

// Between the screen's edge and a label: as much as the label's outline needs.
constexpr float kEdgeMargin = 4;
// A label fades from whole to gone as this share of it slides under a box: it is unreadable
// well before it is wholly hidden.
constexpr float kGoneAtShare = 0.5f;

ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
  const glm::vec2 lo = glm::max(a.min, b.min);
  const glm::vec2 hi = glm::min(a.max(), b.max());
  if (hi.x <= lo.x || hi.y <= lo.y) return {lo, {0, 0}};
  return {lo, hi - lo};
}

float area(const ScreenRect& r) { return std::max(0.0f, r.size.x) * std::max(0.0f, r.size.y); }

float fadeFor(float share) { return std::clamp(1.0f - share / kGoneAtShare, 0.0f, 1.0f); }

// Moves `lo..hi` inside `0..limit` (with the margin); centred when it is wider than that.
float shiftInto(float lo, float hi, float limit) {
  const float room = limit - 2 * kEdgeMargin;
  if (hi - lo >= room) return limit * 0.5f - (lo + hi) * 0.5f;
  if (lo < kEdgeMargin) return kEdgeMargin - lo;
  if (hi > limit - kEdgeMargin) return limit - kEdgeMargin - hi;
  return 0;
}

}  // namespace

std::vector<ScreenRect> overlayCovers(const std::vector<GameObject*>& elements, glm::vec2 screen,
                                      float toPixels) {
  // Lighter than this and the label under it still reads.
  constexpr float kOpaqueEnough = 0.3f;
  std::vector<ScreenRect> out;
  for (const GameObject* object : elements) {
    const UiPanel* panel = object->getComponent<UiPanel>();
    if (panel && panel->fullScreen) continue;
    const UiImage* image = object->getComponent<UiImage>();
    const UiButton* button = object->getComponent<UiButton>();
    const bool hides =
        (panel && panel->hasBackground() && panel->backgroundColor.a >= kOpaqueEnough) ||
        (image && image->sprite.empty() && image->fillAmount > 0 && image->color.a >= kOpaqueEnough) ||
        (button && button->enabled() && !image);
    if (!hides) continue;
    ScreenRect r = screenRectOf(*object, screen);
    if (r.size.x <= 0 || r.size.y <= 0) continue;
    if (image && !panel) r.size.x *= std::clamp(image->fillAmount, 0.0f, 1.0f);
    out.push_back({r.min * toPixels, r.size * toPixels});
  }
  return out;
}

float coveredShare(const ScreenRect& box, const std::vector<ScreenRect>& covers) {
  const float whole = area(box);
  if (whole <= 0) return 0;
  // Split the box into the strips between the covers' horizontal edges and add up the covered
  // runs of each strip: exact for any overlap of the covers, and they are few.
  std::vector<float> ys{box.min.y, box.max().y};
  std::vector<ScreenRect> parts;
  for (const ScreenRect& c : covers) {
    const ScreenRect part = intersect(box, c);
    if (area(part) <= 0) continue;
    parts.push_back(part);
    ys.push_back(part.min.y);
    ys.push_back(part.max().y);
  }
  if (parts.empty()) return 0;
  std::sort(ys.begin(), ys.end());
  float covered = 0;
  std::vector<std::pair<float, float>> runs;
  for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
    const float y0 = ys[i], y1 = ys[i + 1];
    if (y1 <= y0) continue;
    runs.clear();
    for (const ScreenRect& p : parts)
      if (p.min.y <= y0 && p.max().y >= y1) runs.emplace_back(p.min.x, p.max().x);
    std::sort(runs.begin(), runs.end());
    float end = -1e30f, width = 0;
    for (const auto& [a, b] : runs) {
      const float from = std::max(a, end);
      if (b > from) width += b - from;
      end = std::max(end, b);
    }
    covered += width * (y1 - y0);
  }
  return std::clamp(covered / whole, 0.0f, 1.0f);
}

LabelPlacement placeLabel(const ScreenRect& box, glm::vec2 screen, const std::vector<ScreenRect>& covers,
                          bool canMove) {
  LabelPlacement out;
  if (area(box) <= 0 || screen.x <= 0 || screen.y <= 0) return out;
  const glm::vec2 centre = box.center();
  const ScreenRect whole{{0, 0}, screen};
  // A label whose object is off the screen is not dragged in after it: it belongs to
  // something the player cannot see.
  if (!whole.contains(centre)) {
    out.alpha = 0;
    return out;
  }
  ScreenRect placed = box;
  if (canMove) {
    out.shift = {shiftInto(box.min.x, box.max().x, screen.x), shiftInto(box.min.y, box.max().y, screen.y)};
    placed.min += out.shift;
  }
  const float outside = 1.0f - area(intersect(placed, whole)) / area(placed);
  const float under = coveredShare(placed, covers);
  out.alpha = fadeFor(std::max(outside, under));
  return out;
}

}  // namespace tw
