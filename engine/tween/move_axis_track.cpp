// Moves along one local axis.
#include "engine/tween/move_axis_track.h"

#include "engine/world/game_object.h"

namespace tw {

namespace {
// Gives the glm component index.
int indexOf(Axis axis) { return axis == Axis::X ? 0 : axis == Axis::Y ? 1 : 2; }
}  // namespace

void MoveAxisTrack::begin(GameObject& object) {
  from_ = object.localPosition()[indexOf(axis_)];
  // Settled here because By needs the start coordinate: from 2 with amount 3, By ends at 5 and To
  // at 3.
  to_ = mode_ == Mode::By ? from_ + amount_ : amount_;
}

void MoveAxisTrack::apply(GameObject& object, float progress) {
  set(object, from_ + (to_ - from_) * progress);
}

void MoveAxisTrack::finish(GameObject& object) { set(object, to_); }

void MoveAxisTrack::set(GameObject& object, float value) const {
  // Read afresh on each write, so changes made to the other two coordinates since the last frame
  // survive.
  glm::vec3 p = object.localPosition();
  p[indexOf(axis_)] = value;
  object.setLocalPosition(p);
}

}  // namespace tw
