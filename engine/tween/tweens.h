// The tweens game code starts on objects: jumps, scalings, scale shakes and moves along a local
// axis, each returning a handle for chaining.
//
//   scaleTo(bill, dest.localScale(), 0.3f);
//   jump(bill, dest.position(), 0.5f, 1, 0.3f).onComplete([this, b = Ref<GameObject>(&bill)] {
//     if (b) world().destroy(*b);
//     AddToLast();
//   });
//
// Every tween runs on scaled time, starts from the property's value in the frame it first
// advances (the frame after it was started, or after its delay) and ends exactly on its target.
// Default easing out-quad. The service is made on first use. Depends on engine/world.
#pragma once

#include <glm/vec3.hpp>

#include "engine/tween/ease.h"
#include "engine/tween/move_axis_track.h"
#include "engine/tween/tween.h"

namespace tw {

class GameObject;

// Jumps to a world position: a straight line, with `numJumps` arcs of height `jumpPower` on the
// world's vertical axis (at least one arc).
Tween jump(GameObject& object, glm::vec3 worldTarget, float jumpPower, int numJumps, float duration);
// The same in the parent's space: target, line and arcs are in local coordinates.
Tween jumpLocal(GameObject& object, glm::vec3 localTarget, float jumpPower, int numJumps, float duration);

// The local scale to `target`.
Tween scaleTo(GameObject& object, glm::vec3 target, float duration);
Tween scaleTo(GameObject& object, float uniformTarget, float duration);

// Shakes the local scale around its start value, changing direction `vibrato` times per second;
// each change turns back from the last direction by 180 degrees give or take up to `randomness`.
// With `fadeOut` the amplitude falls linearly to 0. Ends on the start value. The shake's pattern
// is drawn from the world's random source when it is started, so seeded runs repeat it.
Tween shakeScale(GameObject& object, float duration, glm::vec3 strength, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true);
Tween shakeScale(GameObject& object, float duration, float strength, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true);

// Moves one coordinate of the local position by `offset` (a conveyor slide); the other two are
// left alone.
Tween moveLocalAxis(GameObject& object, Axis axis, float offset, float duration);
// Moves one coordinate of the local position to `value`.
Tween moveLocalAxisTo(GameObject& object, Axis axis, float value, float duration);

// Kills every tween of the object (not of its children), without their completion callbacks;
// the properties stay where the tweens left them.
void killTweens(GameObject& object);
bool isTweening(const GameObject& object);

}  // namespace tw
