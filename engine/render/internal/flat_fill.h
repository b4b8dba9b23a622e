// Big one-colour fills of the overlay (a screen-wide dimming, a panel's background) drawn without
// the font atlas. ImGui draws every fill through its textured program, reading the atlas's white
// texel for each pixel; a software rasterizer spends much of a frame on that for a screen-wide
// fill. Around such a fill the draw list gets two callbacks: the first switches to a program that
// only passes on the vertex colour (built once, on the same attribute slots as the back end's,
// whose projection it copies), the second hands the state back to the back end. When that program
// cannot be built the fill still reads the atlas, with a nearest-texel sampler.
// Private to engine/render; one window (so one GL context) per process.
#pragma once

struct ImDrawList;

namespace tw::gl::flat_fill {

// While the window's context is current: after the back end is set up, and before it shuts down.
void init();
void release();

// Around the fill commands added to `list` between the two.
void begin(ImDrawList* list);
void end(ImDrawList* list);

}  // namespace tw::gl::flat_fill
