// Collision shapes in world space and their axis-aligned bounds.
//
// Colliders turn their local description and the object's transform into one of these each
// physics step; the overlap tests (overlap.h) and the broadphase (volume_grid.h) work on them
// only. Depends on glm alone.
#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <variant>

namespace tw {

struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  // Bounds that overlap no bounds at all.
  static Aabb nothing() { return {glm::vec3(INFINITY), glm::vec3(-INFINITY)}; }

  bool overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
  // False when any bound is NaN or infinite (a broken transform): such a shape touches nothing.
  bool finite() const;
};

// An oriented box: `axes` are unit and orthogonal, `halfExtents` are along them and >= 0.
struct Box {
  glm::vec3 center{0.0f};
  glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  glm::vec3 halfExtents{0.5f};
};

struct Sphere {
  glm::vec3 center{0.0f};
  float radius = 0.5f;
};

// The points within `radius` of the segment a-b; a == b makes it a sphere.
struct Capsule {
  glm::vec3 a{0.0f};
  glm::vec3 b{0.0f};
  float radius = 0.5f;
};

using Shape = std::variant<Box, Sphere, Capsule>;

Aabb bounds(const Box& box);
Aabb bounds(const Sphere& sphere);
Aabb bounds(const Capsule& capsule);
Aabb bounds(const Shape& shape);

}  // namespace tw
