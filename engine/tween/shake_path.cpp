// The offsets of a shake.
#include "engine/tween/shake_path.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace tw {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// A small self-contained generator (splitmix64): the shake must not depend on the standard
// library's distributions, which differ between implementations.
class KeyRandom {
 public:
  explicit KeyRandom(std::uint64_t seed) : state_(seed) {}
  // Uniform in [0, 1).
  float next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The shift leaves the top 24 bits, which a float holds exactly, so the largest result is
    // (2^24 - 1) / 2^24 and never rounds up to 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
  }

 private:
  std::uint64_t state_;
};

glm::vec3 randomDirection(KeyRandom& r) {
  // An even height along z together with an even angle around it spreads the directions evenly
  // over the unit sphere.
  const float z = 2.0f * r.next() - 1.0f;
  const float phi = kTwoPi * r.next();
  const float radius = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {radius * std::cos(phi), radius * std::sin(phi), z};
}

// Straight back from `previous`, tilted by up to `maxDegrees` towards a random side.
glm::vec3 turnBack(glm::vec3 previous, float maxDegrees, KeyRandom& r) {
  const glm::vec3 back = -previous;
  // The helper must not be parallel to `back`, or the cross product would be zero and normalizing
  // it would give NaN. A direction close to the x axis takes the y axis instead.
  const glm::vec3 helper = std::abs(back.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  const glm::vec3 side1 = glm::normalize(glm::cross(back, helper));
  const glm::vec3 side2 = glm::cross(back, side1);
  // The angle is drawn before the tilt; swapping the two draws would change the shake that a seed
  // produces.
  const float around = kTwoPi * r.next();
  const glm::vec3 side = side1 * std::cos(around) + side2 * std::sin(around);
  // Maps the draw to both signs: with 90 degrees, a draw of 0.75 tilts by +45.
  const float tilt = glm::radians(maxDegrees) * (2.0f * r.next() - 1.0f);
  return glm::normalize(back * std::cos(tilt) + side * std::sin(tilt));
}

}  // namespace

ShakePath::ShakePath(std::uint64_t seed, glm::vec3 strength, int changes, float randomnessDegrees,
                     bool fadeOut) {
  const int inner = std::max(1, changes);
  // Three changes make 4 segments and 5 keys; with fading, the inner amplitudes are 0.75, 0.5 and
  // 0.25.
  const int segments = inner + 1;
  // A NaN fails the comparison and counts as 0.
  const float randomness = randomnessDegrees >= 0.0f ? std::min(randomnessDegrees, 180.0f) : 0.0f;
  KeyRandom random(seed);
  keys_.reserve(static_cast<std::size_t>(segments) + 1);
  keys_.emplace_back(0.0f);
  glm::vec3 direction = randomDirection(random);
  for (int k = 1; k <= inner; ++k) {
    if (k > 1) direction = turnBack(direction, randomness, random);
    const float amplitude = fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(segments) : 1.0f;
    // The strength goes into the key only. `direction` stays a unit vector, which turnBack()
    // relies on, even when an axis has strength 0.
    keys_.push_back(direction * strength * amplitude);
  }
  keys_.emplace_back(0.0f);
}

glm::vec3 ShakePath::at(float t) const {
  // Written as a negation so that NaN returns here too, before it could become an index. From t =
  // 1 on, k + 1 would lie past the last key.
  if (!(t > 0.0f) || t >= 1.0f) return glm::vec3(0.0f);
  const float position = t * static_cast<float>(keys_.size() - 1);
  const auto k = static_cast<std::size_t>(position);
  const float f = position - static_cast<float>(k);
  return keys_[k] + (keys_[k + 1] - keys_[k]) * f;
}

}  // namespace tw
