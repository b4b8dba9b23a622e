// What one kind of tween animates: the property it reads when it starts, how eased progress
// maps to a value, and the exact value it ends on.
//
// The tween service owns the timing (delay, duration, easing, completion); a track only knows
// its property. Depends on engine/world (GameObject).
#pragma once

namespace tw {

class GameObject;

class TweenTrack {
 public:
  virtual ~TweenTrack() = default;
  // Reads the start value. Called once, in the first frame the tween advances after its delay,
  // so changes made to the object between starting the tween and that frame are taken in.
  virtual void begin(GameObject& object) = 0;
  // Eased progress: 0 at the start, 1 at the end; may leave 0..1 for overshooting curves.
  virtual void apply(GameObject& object, float progress) = 0;
  // Puts the property exactly on its end value, free of the rounding of `apply`.
  virtual void finish(GameObject& object) = 0;
  // What the event trace calls this kind of tween.
  virtual const char* kind() const { return "tween"; }
};

}  // namespace tw
