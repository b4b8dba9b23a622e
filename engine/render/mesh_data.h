// The built-in meshes as triangle lists: box, sphere, capsule, cylinder, plane and cone.
//
// Sizes, in the object's own units: the box and the sphere are 1 across; the capsule and the
// cylinder are 1 across and 2 tall; the cone is 1 across and 1 tall; the plane is 10 x 10 in
// the XZ plane facing +Y, the size of a default NavSurface. All are centred on the origin except
// the plane, which lies at y = 0. Triangles wind counter-clockwise seen from outside in a
// right-handed reading of the numbers (cross(b - a, c - a) points out of the surface).
// Depends on engine/visual (MeshShape) and glm.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/visual/mesh_renderer.h"

namespace tw {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
};

struct LocalBounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
};

// Round meshes (the sphere and the capsule) come in coarser cuts for when they are small on
// screen: `roundSegments` around (8, 12 or kRoundSegments), with rings in proportion. Lit per
// vertex, 16 around and 10 from pole to pole keep them round at 720p with less than half the
// triangles of 24 by 16. The cylinder and the cone are always cut 16 round.
inline constexpr int kRoundSegments = 16;
inline constexpr int kCoarserRoundSegments[] = {8, 12};
MeshData buildMesh(MeshShape shape, int roundSegments = kRoundSegments);
// The fewest segments, of those a round mesh comes in, whose outline strays at most half a pixel
// from the circle it stands for when that circle's radius is `radiusPixels` on screen: a polygon
// of n sides falls short of its circle by r (1 - cos(pi / n)). kRoundSegments beyond.
int roundSegmentsFor(float radiusPixels);
// The box around the mesh in its own units.
LocalBounds meshBounds(MeshShape shape);

}  // namespace tw
