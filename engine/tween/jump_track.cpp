// Jumps: line plus arcs, in world or parent space.
#include "engine/tween/jump_track.h"

#include <algorithm>
#include <cmath>

#include "engine/world/game_object.h"

namespace tw {

float jumpArc(float progress, float power, int jumps) {
  // Besides fixing both ends at 0, this gives no arc to progress above 1, which an OutBack ease
  // produces: the object then overshoots along the straight line only.
  if (progress <= 0.0f || progress >= 1.0f) return 0.0f;
  const float phase = progress * static_cast<float>(std::max(1, jumps));
  // The fraction restarts each arc at 0. With 2 jumps, progress 0.25 gives phase 0.5, so s is 0.5
  // and the height is the full power.
  const float s = phase - std::floor(phase);
  return power * 4.0f * s * (1.0f - s);
}

JumpTrack::JumpTrack(TweenSpace space, glm::vec3 target, float power, int jumps)
    : space_(space), target_(target), power_(power), jumps_(std::max(1, jumps)) {}

void JumpTrack::begin(GameObject& object) {
  // Must read the same space that place() writes, or the line would start from the wrong point.
  from_ = space_ == TweenSpace::World ? object.position() : object.localPosition();
}

void JumpTrack::apply(GameObject& object, float progress) {
  glm::vec3 p = from_ + (target_ - from_) * progress;
  p.y += jumpArc(progress, power_, jumps_);
  place(object, p);
}

void JumpTrack::finish(GameObject& object) { place(object, target_); }

void JumpTrack::place(GameObject& object, glm::vec3 p) const {
  if (space_ == TweenSpace::World)
    object.setPosition(p);
  else
    object.setLocalPosition(p);
}

}  // namespace tw
