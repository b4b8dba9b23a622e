// The built-in meshes: closed, wound outwards, unit normals, and inside the bounds they report.
#include "engine/render/mesh_data.h"

#include <gtest/gtest.h>

#include <limits>

namespace tw {
namespace {

struct Cut {
  MeshShape shape;
  int roundSegments;
};

class MeshTest : public ::testing::TestWithParam<Cut> {};

TEST_P(MeshTest, TrianglesWindOutwardsWithUnitNormalsInsideTheTightBounds) {
  const MeshData mesh = buildMesh(GetParam().shape, GetParam().roundSegments);
  const LocalBounds bounds = meshBounds(GetParam().shape);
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
                         ::testing::Values(Cut{MeshShape::Box, 16}, Cut{MeshShape::Sphere, 16},
                                           Cut{MeshShape::Sphere, 12}, Cut{MeshShape::Sphere, 8},
                                           Cut{MeshShape::Capsule, 16}, Cut{MeshShape::Capsule, 12},
                                           Cut{MeshShape::Capsule, 8}, Cut{MeshShape::Cylinder, 16},
                                           Cut{MeshShape::Plane, 16}, Cut{MeshShape::Cone, 16}));

// A coarser cut has fewer triangles, and its corners still lie on the sphere it stands for.
TEST(RoundMeshes, CoarserCutsHaveFewerTrianglesOnTheSameSphere) {
  std::size_t previous = 0;
  for (const int segments : {8, 12, 16}) {
    const MeshData sphere = buildMesh(MeshShape::Sphere, segments);
    EXPECT_GT(sphere.indices.size(), previous) << segments;
    previous = sphere.indices.size();
    for (const MeshVertex& v : sphere.vertices) EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-5f);
  }
  EXPECT_EQ(buildMesh(MeshShape::Cylinder, 8).indices, buildMesh(MeshShape::Cylinder).indices);
  // A nonsensical cut still gives a closed mesh, the coarsest there can be.
  EXPECT_EQ(buildMesh(MeshShape::Sphere, 0).indices, buildMesh(MeshShape::Sphere, 3).indices);
  EXPECT_FALSE(buildMesh(MeshShape::Capsule, -4).indices.empty());
}

// The coarsest cut whose outline strays at most half a pixel: r (1 - cos(pi / n)) <= 0.5.
TEST(RoundMeshes, TheCutFollowsTheSizeOnScreen) {
  struct Case {
    float radiusPixels;
    int segments;
  };
  const Case cases[] = {{0, 8}, {3, 8}, {6.5f, 8}, {6.9f, 12}, {14.5f, 12}, {15, 16}, {200, 16}};
  for (const Case& c : cases) EXPECT_EQ(roundSegmentsFor(c.radiusPixels), c.segments) << c.radiusPixels;
  EXPECT_EQ(roundSegmentsFor(std::numeric_limits<float>::infinity()), kRoundSegments);
}

}  // namespace
}  // namespace tw
