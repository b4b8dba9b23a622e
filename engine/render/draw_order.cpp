// Sorting the frame's meshes for drawing.
#include "engine/render/draw_order.h"

#include <algorithm>
#include <cmath>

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

bool coversView(const DrawItem& item, const ViewSetup& view) {
  if (item.transparent || item.shader != ShaderKind::Standard) return false;
  if (item.mesh != MeshShape::Box && item.mesh != MeshShape::Plane) return false;
  // Only an unturned mesh has its box of bounds as its top face.
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row)
      if (row != column && std::abs(item.model[column][row]) > 1e-5f) return false;
  if (item.model[1][1] <= 0) return false;  // upside down: the "top" is the bottom
  const float top = item.boundsMax.y;
  if (view.eye.y <= top) return false;
  const glm::mat4 inverse = glm::inverse(view.viewProjection());
  for (glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
    const glm::vec4 nearPoint = inverse * glm::vec4(corner, -1, 1);
    const glm::vec4 farPoint = inverse * glm::vec4(corner, 1, 1);
    const glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    // The corner's ray must come down onto the face before the far plane, inside its edges (the
    // face is convex, so the four corners inside means the whole screen inside).
    if (a.y <= top || b.y >= top) return false;
    const float t = (a.y - top) / (a.y - b.y);
    const glm::vec3 hit = a + (b - a) * t;
    if (hit.x < item.boundsMin.x || hit.x > item.boundsMax.x || hit.z < item.boundsMin.z ||
        hit.z > item.boundsMax.z)
      return false;
  }
  return true;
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
