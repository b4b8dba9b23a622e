// Private to engine/nav: the Detour nav mesh built by Recast from boxes, and the queries on it.
//
// Includes the Detour headers, so only engine/nav's .cpp files may include it.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/nav/nav_service.h"

namespace tw {

// A box of `size` centred on the origin of the `toWorld` frame.
struct NavBox {
  glm::mat4 toWorld{1.0f};
  glm::vec3 size{1.0f};
};

struct NavPoint {
  dtPolyRef ref = 0;
  glm::vec3 position{0.0f};
};

class NavMesh {
 public:
  // Null when nothing walkable comes out (no surfaces, or all of them blocked).
  static std::unique_ptr<NavMesh> build(const std::vector<NavBox>& surfaces,
                                        const std::vector<NavBox>& blockers,
                                        const NavBuildSettings& settings);
  // The two halves of `build`: Recast's work, which gives the mesh as Detour's tile bytes (empty
  // when nothing walkable comes out), and the mesh made from those bytes (null when Detour refuses
  // them). The bytes are what the cache keeps: the same bytes make the same mesh, bit for bit.
  static std::vector<unsigned char> buildData(const std::vector<NavBox>& surfaces,
                                              const std::vector<NavBox>& blockers,
                                              const NavBuildSettings& settings);
  static std::unique_ptr<NavMesh> fromData(const std::vector<unsigned char>& data);
  // The hash of everything a build reads: equal inputs give equal keys, and any change to a box,
  // its order or a setting gives another.
  static std::uint64_t key(const std::vector<NavBox>& surfaces, const std::vector<NavBox>& blockers,
                           const NavBuildSettings& settings);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  dtNavMesh& detour() { return *mesh_; }
  dtNavMeshQuery& query() { return *query_; }
  const dtQueryFilter& filter() const { return filter_; }
  int polygonCount() const { return polygons_; }

  std::optional<NavPoint> nearest(glm::vec3 position, glm::vec3 halfExtents) const;
  glm::vec3 moveAlongSurface(const NavPoint& from, glm::vec3 desiredTo) const;
  // Polygons from `from` to `to`; `complete` tells whether they reach `to`'s polygon.
  std::vector<dtPolyRef> findCorridor(const NavPoint& from, const NavPoint& to, bool& complete) const;
  // Corners of the straight walk through `corridor`, ends included; empty on failure.
  std::vector<glm::vec3> straightPath(glm::vec3 from, glm::vec3 to, const dtPolyRef* corridor,
                                      int count) const;
  static float length(const std::vector<glm::vec3>& corners);

 private:
  NavMesh() = default;

  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtQueryFilter filter_;
  int polygons_ = 0;
};

// Detour and glm both keep points as three floats (x, y, z).
inline const float* asFloats(const glm::vec3& v) { return &v.x; }
inline float* asFloats(glm::vec3& v) { return &v.x; }

}  // namespace tw
