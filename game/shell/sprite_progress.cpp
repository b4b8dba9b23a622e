/*
 * Turns a fraction into whole degrees of arc and sets them on the ring's renderer, if there is
 * one.
 */
#include "game/shell/sprite_progress.h"

#include <algorithm>
#include <cmath>

namespace tw {

int progressArcDegrees(float value) {
  // Must come before the clamp, which would let a NaN through to an undefined conversion to int.
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 360.0f);
}

void SpriteProgress::SetValue(float value) {
  if (spriteRenderer) spriteRenderer->properties().setInt(kArcProperty, progressArcDegrees(value));
}

}  // namespace tw
