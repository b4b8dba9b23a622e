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

MeshData buildMesh(MeshShape shape);
// The box around the mesh in its own units.
LocalBounds meshBounds(MeshShape shape);

}  // namespace tw
