// The fake video's layout, from the overlay's reference resolution.
#include "engine/render/ad_video_layout.h"

#include <algorithm>

namespace tw {

// Computes the rectangles in pixels, hanging title and bar on the screen's middle and the skip
// button on its lower right corner.
AdVideoLayout adVideoLayout(glm::vec2 screen) {
  const float s = uiScale(screen);
  AdVideoLayout l;
  l.frame = {{0, 0}, screen};
  l.title = {{0, screen.y * 0.5f - 90 * s}, {screen.x, 60 * s}};
  const glm::vec2 bar(std::min(screen.x * 0.7f, 900 * s), 18 * s);
  l.progressBar = {{(screen.x - bar.x) * 0.5f, screen.y * 0.5f + 24 * s}, bar};
  // At a scale of 0.2 the button would be 40 by 14.4; both sides become 48.
  const glm::vec2 skip(std::max(48.0f, 200 * s), std::max(48.0f, 72 * s));
  const float margin = 32 * s;
  l.skipButton = {{screen.x - skip.x - margin, screen.y - skip.y - margin}, skip};
  return l;
}

}  // namespace tw
