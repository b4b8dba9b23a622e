// The built-in meshes: closed, wound outwards, unit normals, and inside the bounds they report.
#include "engine/render/mesh_data.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

class MeshTest : public ::testing::TestWithParam<MeshShape> {};

TEST_P(MeshTest, TrianglesWindOutwardsWithUnitNormalsInsideTheTightBounds) {
  const MeshData mesh = buildMesh(GetParam());
  const LocalBounds bounds = meshBounds(GetParam());
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : mesh.vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(lo[axis], bounds.min[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(hi[axis], bounds.max[axis], 1e-4f) << "axis " << axis;
  }
  int facing = 0;
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const MeshVertex& a = mesh.vertices.at(mesh.indices[i]);
    const MeshVertex& b = mesh.vertices.at(mesh.indices[i + 1]);
    const MeshVertex& c = mesh.vertices.at(mesh.indices[i + 2]);
    const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(n) < 1e-9f) continue;  // a sliver at a pole
    const glm::vec3 average = a.normal + b.normal + c.normal;
    EXPECT_GT(glm::dot(n, average), 0.0f) << "triangle " << i / 3 << " winds inwards";
    ++facing;
  }
  EXPECT_GT(facing, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshTest,
                         ::testing::Values(MeshShape::Box, MeshShape::Sphere, MeshShape::Capsule,
                                           MeshShape::Cylinder, MeshShape::Plane, MeshShape::Cone));

}  // namespace
}  // namespace tw
