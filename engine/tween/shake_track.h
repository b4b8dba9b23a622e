// Shake of the local scale around its start value; it ends exactly on the start value.
//
// Depends on engine/world (GameObject) and the shake path.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/tween/shake_path.h"
#include "engine/tween/tween_track.h"

namespace tw {

struct ShakeSettings {
  glm::vec3 strength{1.0f};
  int vibrato = 10;          // changes of direction per second
  float randomness = 90.0f;  // degrees, 0..180
  bool fadeOut = true;
};

class ShakeScaleTrack : public TweenTrack {
 public:
  ShakeScaleTrack(float duration, const ShakeSettings& settings, std::uint64_t seed);

  void begin(GameObject& object) override;
  void apply(GameObject& object, float progress) override;
  void finish(GameObject& object) override;
  const char* kind() const override { return "shakeScale"; }

 private:
  ShakePath path_;
  glm::vec3 from_{1.0f};
};

}  // namespace tw
