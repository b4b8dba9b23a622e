// Choosing the world's resolution.
#include "engine/render/render_scale.h"

#include <algorithm>
#include <cmath>

namespace tw {

float chooseRenderScale(float requested, bool softwareRenderer) {
  // Negated so that NaN, which fails every comparison, takes the automatic branch too.
  if (!(requested > 0)) return softwareRenderer ? kSoftwareRenderScale : 1.0f;
  return std::clamp(requested, kMinRenderScale, 1.0f);
}

glm::ivec2 scaledSize(glm::ivec2 drawable, float scale) {
  // At 0.25 a 1 pixel side rounds to 0 and is raised to 1.
  return {std::max(1, static_cast<int>(std::lround(static_cast<float>(drawable.x) * scale))),
          std::max(1, static_cast<int>(std::lround(static_cast<float>(drawable.y) * scale)))};
}

}  // namespace tw
