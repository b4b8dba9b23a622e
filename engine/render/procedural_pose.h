// Poses drawn for animation states where no skeletal model exists: a running bob, a carrying
// lean, a dead chicken lying on its side, a swinging tree, a typing officer, a person lying on
// its back in a bed.
//
// A pose is a small transform applied to the animated object (and all it holds) at draw time
// only; it is never written back to the objects, so game code and physics see the plain
// transforms. State names are matched by what they contain, case aside: "Dead"/"Die",
// "Lying"/"Sleep", "Run"/"Walk", "Carry", "Swing", "Work"/"Typ"; the bools "Carry", "Swing" and
// "Work" of a controller pose the same way whatever the state is called. During a transition's
// blend the previous state's pose fades into the current one. Depends on engine/anim and glm.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "engine/render/mesh_data.h"

namespace tw {

class Animator;

enum class PoseKind { Rest, Run, Carry, CarryRun, Dead, Lying, Swing, Typing };

struct Pose {
  glm::vec3 offset{0.0f};                      // in the object's own axes, before its rotation
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // about the object's origin

  // Applied on the right of the object's local matrix.
  glm::mat4 matrix() const;
};

// What a state name stands for (Rest when nothing matches).
PoseKind poseKindOfState(std::string_view stateName);

// The pose of `kind` after `seconds` in it. `bounds` are what the object holds, in its own axes,
// so a body lying down rests on the ground instead of sinking into it.
Pose poseOf(PoseKind kind, double seconds, const LocalBounds& bounds);

// The pose an animator shows now, blending from its previous state during a transition.
Pose animatorPose(const Animator& animator, const LocalBounds& bounds);
// The turn of a limb about its own X axis, in degrees, in pose `kind` after `seconds`: legs
// swing in opposite phases while running and arms against the legs; arms reach forward to hold
// what is carried (negative turns a hanging limb forward, along +Z). `left`: the left one.
float limbAngle(PoseKind kind, double seconds, bool arm, bool left);
// The same for an animator's pose now, blended from its previous state like the body's.
float animatorLimbAngle(const Animator& animator, bool arm, bool left);

// Whether the animator's current state or bools call for anything but the rest pose.
bool animatorNeedsPose(const Animator& animator);

}  // namespace tw
