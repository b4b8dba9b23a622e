// The share of the window's resolution the world is drawn at. Below 1 the world is drawn smaller
// and scaled up, while the overlay is drawn over it at the window's own resolution and stays
// sharp.
// Plain code, tested headless. Depends on glm.
#pragma once

#include <glm/glm.hpp>

namespace tw {

// What "automatic" (a requested scale of 0) gives on a software rasterizer; a GPU draws whole.
// Whole: on llvmpipe the smaller picture must be finished before it is scaled up, which splits
// the frame's rasterizing in two with the main thread waiting between, and the scaling up reads
// texels for every pixel of the screen; with the ground drawn as the clear colour the world's
// own pixels are too few to pay for that (docs/engine/render.md, "What a frame costs"). A
// smaller picture pays only where the world's pixels cost more: choose one with --render-scale.
inline constexpr float kSoftwareRenderScale = 1.0f;
inline constexpr float kMinRenderScale = 0.25f;

// The scale used: `requested` within kMinRenderScale..1, or automatic for 0 (and anything not a
// positive number).
float chooseRenderScale(float requested, bool softwareRenderer);
// The world's picture for a window of `drawable` pixels at `scale`: at least a pixel each way.
glm::ivec2 scaledSize(glm::ivec2 drawable, float scale);

}  // namespace tw
