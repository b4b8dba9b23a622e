// Nearest mesh points kept per position. Depends on nav_mesh.h.
#include "engine/nav/nearest_points.h"

#include <bit>

namespace tw {

NearestPoints::Key NearestPoints::keyOf(glm::vec3 p) {
  // By bits: -0 and 0 are then asked about once each, which costs one search more and nothing else.
  return {std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(p.y),
          std::bit_cast<std::uint32_t>(p.z)};
}

std::size_t NearestPoints::KeyHash::operator()(const Key& k) const {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint32_t v : {k.x, k.y, k.z}) h = (h ^ v) * 1099511628211ull;
  return static_cast<std::size_t>(h);
}

std::optional<NavPoint> NearestPoints::find(const NavMesh& mesh, glm::vec3 position) {
  if (glm::any(glm::isnan(position))) return mesh.nearest(position, halfExtents_);
  const Key key = keyOf(position);
  if (auto it = found_.find(key); it != found_.end()) return it->second;
  if (found_.size() >= kMostKept) found_.clear();
  const std::optional<NavPoint> at = mesh.nearest(position, halfExtents_);
  found_.emplace(key, at);
  return at;
}

}  // namespace tw
