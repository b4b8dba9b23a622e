// Sorting the frame's meshes for drawing.
#include "engine/render/draw_order.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/render/sunlight.h"

namespace tw {

namespace {

float distanceSquared(const DrawItem& item, glm::vec3 eye) {
  const glm::vec3 d = 0.5f * (item.boundsMin + item.boundsMax) - eye;
  return glm::dot(d, d);
}

}  // namespace

bool isFloorLike(const DrawItem& item) {
  const glm::vec3 size = item.boundsMax - item.boundsMin;
  const float narrower = std::min(size.x, size.z);
  return narrower >= 2.0f && size.y < 0.25f * narrower;
}

bool isSheet(const DrawItem& item) {
  if (item.mesh != MeshShape::Box) return false;
  std::array<float, 3> sides{glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                             glm::length(glm::vec3(item.model[2]))};
  std::sort(sides.begin(), sides.end());
  return sides[0] * 10.0f <= sides[1];
}

bool mayShow(const DrawItem& item, const glm::mat4& viewProjection) {
  glm::vec4 corners[8];
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 p((i & 1) ? item.boundsMax.x : item.boundsMin.x,
                      (i & 2) ? item.boundsMax.y : item.boundsMin.y,
                      (i & 4) ? item.boundsMax.z : item.boundsMin.z);
    corners[i] = viewProjection * glm::vec4(p, 1);
  }
  // Clip space: inside is -w <= x, y, z <= w. All corners beyond one plane hide the box.
  for (int axis = 0; axis < 3; ++axis) {
    bool allBelow = true, allAbove = true;
    for (const glm::vec4& c : corners) {
      if (c[axis] >= -c.w) allBelow = false;
      if (c[axis] <= c.w) allAbove = false;
    }
    if (allBelow || allAbove) return false;
  }
  return true;
}

namespace {

// Where the rays through the view's four corners come down onto the level `height`, before the
// far plane; none when one of them does not.
std::optional<std::array<glm::vec3, 4>> cornersOnLevel(const ViewSetup& view, float height) {
  if (view.eye.y <= height) return std::nullopt;
  const glm::mat4 inverse = glm::inverse(view.viewProjection());
  std::array<glm::vec3, 4> hits{};
  const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    const glm::vec4 nearPoint = inverse * glm::vec4(corners[i], -1, 1);
    const glm::vec4 farPoint = inverse * glm::vec4(corners[i], 1, 1);
    const glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    if (a.y <= height || b.y >= height) return std::nullopt;
    hits[static_cast<std::size_t>(i)] = a + (b - a) * ((a.y - height) / (a.y - b.y));
  }
  return hits;
}

}  // namespace

bool coversView(const DrawItem& item, const ViewSetup& view) {
  if (item.transparent || item.shader != ShaderKind::Standard) return false;
  if (item.mesh != MeshShape::Box && item.mesh != MeshShape::Plane) return false;
  // Only an unturned mesh has its box of bounds as its top face.
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row)
      if (row != column && std::abs(item.model[column][row]) > 1e-5f) return false;
  if (item.model[1][1] <= 0) return false;  // upside down: the "top" is the bottom
  // The face is convex, so the four corners inside means the whole screen inside.
  const auto hits = cornersOnLevel(view, item.boundsMax.y);
  if (!hits) return false;
  for (const glm::vec3& hit : *hits)
    if (hit.x < item.boundsMin.x || hit.x > item.boundsMax.x || hit.z < item.boundsMin.z ||
        hit.z > item.boundsMax.z)
      return false;
  return true;
}

const DrawItem* coveringFace(const DrawList& list, const ViewSetup& view) {
  const DrawItem* face = nullptr;
  for (const DrawItem& item : list.items)
    if (coversView(item, view) && (!face || item.boundsMax.y > face->boundsMax.y)) face = &item;
  return face;
}

bool showsUnhazed(const DrawItem& face, const ViewSetup& view) {
  // Depth along the view is affine, so the farthest point of the face in view is one of the
  // corners.
  const auto hits = cornersOnLevel(view, face.boundsMax.y);
  if (!hits) return false;
  for (const glm::vec3& hit : *hits)
    if (glm::dot(hit - view.eye, view.forward) > sunlight::kHazeStart) return false;
  return true;
}

const DrawItem* findBackdrop(const DrawList& list, const ViewSetup& view) {
  const DrawItem* face = coveringFace(list, view);
  return face && showsUnhazed(*face, view) ? face : nullptr;
}

bool isUnhazed(const DrawItem& item, const ViewSetup& view) {
  // Depth along the view is affine: its largest over the box is at the corner farthest along
  // the view.
  const glm::vec3 centre = 0.5f * (item.boundsMin + item.boundsMax);
  const glm::vec3 half = 0.5f * (item.boundsMax - item.boundsMin);
  return glm::dot(centre - view.eye, view.forward) + glm::dot(half, glm::abs(view.forward)) <
         sunlight::kHazeStart;
}

glm::vec3 backdropColor(const DrawItem& item) {
  return glm::vec3(item.color.r, item.color.g, item.color.b) * sunlight::lightOn({0, 1, 0}) +
         glm::vec3(item.emission.r, item.emission.g, item.emission.b);
}

void orderOpaque(std::vector<const DrawItem*>& items, glm::vec3 eye) {
  // Stable, so that equal keys keep the scene's order and a frame does not flicker between two
  // orders of coplanar meshes.
  std::stable_sort(items.begin(), items.end(), [&](const DrawItem* a, const DrawItem* b) {
    const bool floorA = isFloorLike(*a), floorB = isFloorLike(*b);
    if (floorA != floorB) return floorB;
    if (floorA) return a->boundsMax.y > b->boundsMax.y;
    return distanceSquared(*a, eye) < distanceSquared(*b, eye);
  });
}

void orderTransparent(std::vector<const DrawItem*>& items, glm::vec3 eye) {
  std::stable_sort(items.begin(), items.end(), [&](const DrawItem* a, const DrawItem* b) {
    return distanceSquared(*a, eye) > distanceSquared(*b, eye);
  });
}

}  // namespace tw
