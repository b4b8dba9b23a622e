// The nearest mesh points of positions asked for again and again, for one search box.
//
// Walkers and the autopilot head for the same few station marks all game long, and finding the
// nearest walkable point within a few metres of one visits every polygon of the box around it.
// The answer depends only on the mesh and the position, so it is kept per position (bit for bit)
// until the mesh is replaced. Private to engine_nav (it speaks Detour's polygon refs).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <unordered_map>

#include "engine/nav/nav_mesh.h"

namespace tw {

class NearestPoints {
 public:
  explicit NearestPoints(glm::vec3 halfExtents) : halfExtents_(halfExtents) {}

  // What mesh.nearest(position, halfExtents) gives; `mesh` must be the one of the last
  // forget(), or the first mesh asked.
  std::optional<NavPoint> find(const NavMesh& mesh, glm::vec3 position);
  // The mesh was rebuilt or dropped.
  void forget() { found_.clear(); }

  // More distinct positions than this and the oldest answers go with the rest: a level heads
  // for a few dozen marks, and a walker sent to random points should not grow the table.
  static constexpr std::size_t kMostKept = 1024;

 private:
  struct Key {
    std::uint32_t x, y, z;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  static Key keyOf(glm::vec3 p);

  glm::vec3 halfExtents_;
  std::unordered_map<Key, std::optional<NavPoint>, KeyHash> found_;
};

}  // namespace tw
