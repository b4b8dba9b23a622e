// The tween starters: each builds its track and hands it to the world's tween service.
#include "engine/tween/tweens.h"

#include <climits>
#include <memory>

#include "engine/tween/jump_track.h"
#include "engine/tween/scale_track.h"
#include "engine/tween/shake_track.h"
#include "engine/tween/tween_service.h"
#include "engine/world/world.h"

namespace tw {

namespace {
// Creates the service when the world has none, so only the starters use it; the queries below look
// it up without creating it.
TweenService& serviceOf(GameObject& object) { return object.world().ensureService<TweenService>(); }
}  // namespace

// The target is copied now, so a destination that moves later is not followed, while the start
// position is read only when the tween begins.
Tween jump(GameObject& object, glm::vec3 worldTarget, float jumpPower, int numJumps, float duration) {
  return serviceOf(object).start(
      object, std::make_unique<JumpTrack>(TweenSpace::World, worldTarget, jumpPower, numJumps), duration);
}

Tween jumpLocal(GameObject& object, glm::vec3 localTarget, float jumpPower, int numJumps, float duration) {
  return serviceOf(object).start(
      object, std::make_unique<JumpTrack>(TweenSpace::Local, localTarget, jumpPower, numJumps), duration);
}

// The target is an absolute scale, not a factor: an object at scale 3 given target 2 shrinks to 2.
Tween scaleTo(GameObject& object, glm::vec3 target, float duration) {
  return serviceOf(object).start(object, std::make_unique<ScaleTrack>(target), duration);
}

Tween scaleTo(GameObject& object, float uniformTarget, float duration) {
  return scaleTo(object, glm::vec3(uniformTarget), duration);
}

Tween shakeScale(GameObject& object, float duration, glm::vec3 strength, int vibrato, float randomness,
                 bool fadeOut) {
  const ShakeSettings settings{strength, vibrato, randomness, fadeOut};
  // Drawn at the call, not in the first animated frame, so in a seeded run the order of these
  // calls decides which shake gets which seed.
  const auto seed = static_cast<std::uint64_t>(object.world().random().range(0, INT_MAX));
  // The duration is needed twice: the track derives its number of direction changes from it (0.5 s
  // at vibrato 10 gives 5), and the service times the tween with it.
  return serviceOf(object).start(object, std::make_unique<ShakeScaleTrack>(duration, settings, seed),
                                 duration);
}

Tween shakeScale(GameObject& object, float duration, float strength, int vibrato, float randomness,
                 bool fadeOut) {
  return shakeScale(object, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

// The offset counts from the coordinate at the tween's first advance, so a second slide of 2
// started from the first one's completion callback goes on from 2 to 4.
Tween moveLocalAxis(GameObject& object, Axis axis, float offset, float duration) {
  return serviceOf(object).start(
      object, std::make_unique<MoveAxisTrack>(axis, offset, MoveAxisTrack::Mode::By), duration);
}

Tween moveLocalAxisTo(GameObject& object, Axis axis, float value, float duration) {
  return serviceOf(object).start(
      object, std::make_unique<MoveAxisTrack>(axis, value, MoveAxisTrack::Mode::To), duration);
}

void killTweens(GameObject& object) {
  // Without a service no tween was ever started here, so there is nothing to kill. Entries are
  // only marked as over, which allows calling this from a completion callback.
  if (TweenService* s = object.world().service<TweenService>()) s->killAll(object);
}

bool isTweening(const GameObject& object) {
  const TweenService* s = object.world().service<TweenService>();
  return s && s->isTweening(object);
}

}  // namespace tw
