// The share of the window's resolution the world is drawn at. On a software rasterizer nearly
// all of a frame is its pixels, so the world is drawn smaller there and scaled up, while the
// overlay is drawn over it at the window's own resolution and stays sharp.
// Plain code, tested headless. Depends on glm.
#pragma once

#include <glm/glm.hpp>

namespace tw {

// What "automatic" (a requested scale of 0) gives on a software rasterizer; a GPU draws whole.
inline constexpr float kSoftwareRenderScale = 0.6f;
inline constexpr float kMinRenderScale = 0.25f;

// The scale used: `requested` within kMinRenderScale..1, or automatic for 0 (and anything not a
// positive number).
float chooseRenderScale(float requested, bool softwareRenderer);
// The world's picture for a window of `drawable` pixels at `scale`: at least a pixel each way.
glm::ivec2 scaledSize(glm::ivec2 drawable, float scale);

}  // namespace tw
