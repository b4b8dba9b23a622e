// The share of the window's resolution the world is drawn at. Below 1 the world is drawn smaller
// and scaled up, while the overlay is drawn over it at the window's own resolution and stays
// sharp.
// Plain code, tested headless. Depends on glm.
#pragma once

#include <glm/glm.hpp>

namespace tw {

// What "automatic" (a requested scale of 0) gives on a software rasterizer; a GPU draws whole.
// Whole for now: on llvmpipe with two cores the scaling up is a pass over the whole screen that
// costs about 4 ms a frame, as much as drawing the farm at 0.6 saves (bench_render, bot play:
// 13.5 ms at 0.6, 13.8 ms whole; the start screen 14.7 against 12.4). A smaller picture pays
// only where the world's pixels cost more than that pass: choose one with --render-scale.
inline constexpr float kSoftwareRenderScale = 1.0f;
inline constexpr float kMinRenderScale = 0.25f;

// The scale used: `requested` within kMinRenderScale..1, or automatic for 0 (and anything not a
// positive number).
float chooseRenderScale(float requested, bool softwareRenderer);
// The world's picture for a window of `drawable` pixels at `scale`: at least a pixel each way.
glm::ivec2 scaledSize(glm::ivec2 drawable, float scale);

}  // namespace tw
