// The order the renderer draws a frame's meshes in.
//
// Opaque meshes go nearest first so that the depth test turns away the hidden pixels before they
// are shaded, and floors (wide, flat meshes: the ground, an area's floor, a path) go last, the
// highest first, since nearly everything else stands on them. See-through meshes go farthest
// first so that the nearer ones blend over what is behind them. Depends on draw_list.h only.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/camera_math.h"
#include "engine/render/draw_list.h"

namespace tw {

// A mesh at least 2 m across both ways whose height is under a quarter of its narrower side.
bool isFloorLike(const DrawItem& item);

// A box at least ten times as wide both ways as it is thick (a mat, a pane), measured along its
// own axes. Seen through, its far face lies right behind the near one: drawn too, it would lay
// the colour on twice wherever it passes the depth test, over the bare ground but not on a floor
// its bottom is sunk into. The renderer draws such a see-through box from the eye's side only,
// one sheet of its colour.
bool isSheet(const DrawItem& item);

// False when the item's box of bounds lies wholly outside one side of the view's frustum (it
// cannot show); true when it may show. Culling such items spares the vertex work and the
// binning, which the drawing thread does alone before the rasterizer's threads start.
bool mayShow(const DrawItem& item, const glm::mat4& viewProjection);

// True when `item` is an opaque box or plane, turned about no axis, whose top face fills the whole
// of `view`: every pixel then shows something drawn, and the screen needs no clearing to the sky.
bool coversView(const DrawItem& item, const ViewSetup& view);

// The ground drawn as the screen's clear colour instead of as a mesh: the highest item that
// covers the view, when its face shows evenly lit and unhazed (all of it in view nearer than the haze
// starts). What the ground would hide is what lies below its top, so the renderer clips every
// mesh, shadow, particle and label there instead. A software rasterizer spends one pass over the
// screen less. Null when there is none.
const DrawItem* findBackdrop(const DrawList& list, const ViewSetup& view);
// Its two parts: the highest item that covers the view (coversView), or null; and whether all of
// such a face in view is nearer than the haze starts.
const DrawItem* coveringFace(const DrawList& list, const ViewSetup& view);
bool showsUnhazed(const DrawItem& face, const ViewSetup& view);
// The colour of such an item's top face: lit from straight above, with its emission.
glm::vec3 backdropColor(const DrawItem& item);

// True when all of the item's box of bounds lies nearer along the view than the haze starts: its
// pixels need no haze, which a software rasterizer then spares each of them.
bool isUnhazed(const DrawItem& item, const ViewSetup& view);

void orderOpaque(std::vector<const DrawItem*>& items, glm::vec3 eye);
void orderTransparent(std::vector<const DrawItem*>& items, glm::vec3 eye);

}  // namespace tw
