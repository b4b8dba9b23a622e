// One-colour fills of the overlay (a screen-wide dimming, a panel's background, a button) drawn
// without the font atlas, and rounded ones without ImGui's rounded outline. ImGui draws every fill
// through its textured program, reading the atlas's white texel for each pixel, and rounds a
// corner with a fan of thin triangles plus a fringe of thinner ones for its smooth edge; a
// software rasterizer spends much of a frame on the pixels of a screen-wide fill, and on the
// triangles of a dozen rounded panels.
//
// Around such a fill the draw list gets two callbacks: the first switches to a program of ours
// (built on the first frame, on the same attribute slots as the back end's, whose projection it
// copies), the second hands the state back to the back end. The flat program only passes the
// vertex colour on. The rounded one draws a rounded rectangle as four quarters, one quad each,
// whose texture coordinates say where the pixel lies from its corner's arc: it cuts the corner
// and smooths every edge over one pixel itself.
//
// When the flat program cannot be built a flat fill still reads the atlas, with a nearest-texel
// sampler; until the rounded one is built (the first frame) or when it cannot be, rounded fills
// are ImGui's own. Private to engine/render; one window (so one GL context) per process.
#pragma once

#include <imgui.h>

namespace tw::gl::flat_fill {

// While the window's context is current: after the back end is set up, and before it shuts down.
void init();
void release();

// Once a frame, on any draw list that is drawn: builds the programs on the first frame.
void prepare(ImDrawList* list);

// Around the fill commands added to `list` between the two.
void begin(ImDrawList* list);
void end(ImDrawList* list);

// The rectangle from `min` to `max` with corners of `rounding` (at most half its shorter side),
// in one colour. False, adding nothing, while the rounded program is not there.
bool fillRounded(ImDrawList* list, ImVec2 min, ImVec2 max, float rounding, ImU32 color);

}  // namespace tw::gl::flat_fill
