// Moves along one axis of the object's local position (the parent's axis), e.g. a conveyor
// slide. Only that coordinate is written, so the other two stay free for other code.
//
// Depends on engine/world (GameObject).
#pragma once

#include "engine/tween/tween_track.h"

namespace tw {

enum class Axis { X, Y, Z };

class MoveAxisTrack : public TweenTrack {
 public:
  enum class Mode { By, To };
  // `By`: ends at the start coordinate plus `amount`; `To`: ends at `amount`.
  MoveAxisTrack(Axis axis, float amount, Mode mode) : axis_(axis), amount_(amount), mode_(mode) {}

  void begin(GameObject& object) override;
  void apply(GameObject& object, float progress) override;
  void finish(GameObject& object) override;
  const char* kind() const override { return "moveAxis"; }

 private:
  void set(GameObject& object, float value) const;

  Axis axis_;
  float amount_;
  Mode mode_;
  float from_ = 0.0f;
  float to_ = 0.0f;
};

}  // namespace tw
