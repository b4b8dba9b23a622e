// Jumps: a straight line to the target with a row of arcs on the vertical axis.
//
// The eased progress drives both the line and the arcs, so the whole timeline (out-quad by
// default) decides where the object is and it lands exactly on the target. Depends on
// engine/world (GameObject) and glm.
#pragma once

#include <glm/vec3.hpp>

#include "engine/tween/tween_track.h"

namespace tw {

enum class TweenSpace { World, Local };

// Height above the straight line at `progress` (0..1) of a jump made of `jumps` equal arcs,
// each a parabola rising to `power` at its middle and back to 0 at its ends.
float jumpArc(float progress, float power, int jumps);

class JumpTrack : public TweenTrack {
 public:
  // In `TweenSpace::Local` the target and the vertical axis are those of the object's parent.
  JumpTrack(TweenSpace space, glm::vec3 target, float power, int jumps);

  void begin(GameObject& object) override;
  void apply(GameObject& object, float progress) override;
  void finish(GameObject& object) override;
  const char* kind() const override { return "jump"; }

 private:
  void place(GameObject& object, glm::vec3 p) const;

  TweenSpace space_;
  glm::vec3 target_;
  float power_;
  int jumps_;
  glm::vec3 from_{0.0f};
};

}  // namespace tw
