// Scale-to.
#include "engine/tween/scale_track.h"

#include "engine/world/game_object.h"

namespace tw {

void ScaleTrack::begin(GameObject& object) { from_ = object.localScale(); }

void ScaleTrack::apply(GameObject& object, float progress) {
  // Not clamped, so an OutBack ease carries the scale past the target before finish() sets it
  // exactly.
  object.setLocalScale(from_ + (target_ - from_) * progress);
}

void ScaleTrack::finish(GameObject& object) { object.setLocalScale(target_); }

}  // namespace tw
