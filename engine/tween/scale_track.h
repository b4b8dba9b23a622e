// Scale-to: the local scale moves from its start value to a target.
//
// Depends on engine/world (GameObject) and glm.
#pragma once

#include <glm/vec3.hpp>

#include "engine/tween/tween_track.h"

namespace tw {

class ScaleTrack : public TweenTrack {
 public:
  explicit ScaleTrack(glm::vec3 target) : target_(target) {}

  void begin(GameObject& object) override;
  void apply(GameObject& object, float progress) override;
  void finish(GameObject& object) override;
  const char* kind() const override { return "scale"; }

 private:
  glm::vec3 target_;
  glm::vec3 from_{1.0f};
};

}  // namespace tw
