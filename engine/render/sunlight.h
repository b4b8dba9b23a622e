// The light of the world's sunny day, shared by the lit shader (as uniforms) and the code that
// works a surface's colour out without drawing it (a ground that fills the view). Depends on glm.
#pragma once

#include <algorithm>
#include <glm/glm.hpp>

namespace tw::sunlight {

// Travels down from behind the viewer's left shoulder (the usual camera sits towards -Z).
inline const glm::vec3 kToSun = glm::normalize(glm::vec3(-0.3f, 1.0f, -0.45f));
inline constexpr glm::vec3 kAmbientFromBelow{0.34f, 0.33f, 0.30f};
inline constexpr glm::vec3 kAmbientFromAbove{0.52f, 0.56f, 0.62f};
inline constexpr glm::vec3 kSun{0.62f, 0.58f, 0.50f};
// The haze: none nearer than kHazeStart along the view, kHazeMost of the sky's colour from
// kHazeFull on.
inline constexpr float kHazeStart = 45.0f;
inline constexpr float kHazeFull = 140.0f;
inline constexpr float kHazeMost = 0.6f;

// What falls on a surface facing `normal` (unit length).
inline glm::vec3 lightOn(glm::vec3 normal) {
  const float sun = std::max(glm::dot(normal, kToSun), 0.0f);
  return glm::mix(kAmbientFromBelow, kAmbientFromAbove, normal.y * 0.5f + 0.5f) + kSun * sun;
}

}  // namespace tw::sunlight
