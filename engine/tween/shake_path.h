// The offsets of a shake: a deterministic zig-zag of key offsets, replayed by time.
//
// A shake of N segments has N + 1 keys: 0 at both ends and, in between, one offset per change of
// direction. Each direction turns back from the previous one, deviating from straight back by up
// to `randomness` degrees; its length is the strength, scaled down linearly over time when
// fading out. The keys come from the seed alone, so a seeded run replays the same shake.
// Depends on glm only.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace tw {

class ShakePath {
 public:
  // `changes` directions (at least 1) over the whole shake. `strength` is per axis: an axis of
  // strength 0 never moves.
  ShakePath(std::uint64_t seed, glm::vec3 strength, int changes, float randomnessDegrees, bool fadeOut);

  // The offset at `t` (0..1 of the shake), linear between keys; 0 at and beyond both ends.
  glm::vec3 at(float t) const;
  const std::vector<glm::vec3>& keys() const { return keys_; }

 private:
  std::vector<glm::vec3> keys_;
};

}  // namespace tw
