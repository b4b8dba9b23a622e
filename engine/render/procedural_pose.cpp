// State names to small transforms.
#include "engine/render/procedural_pose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/anim/animator.h"

namespace tw {

namespace {

constexpr float kPi = 3.14159265358979f;
// Long after any pose has finished moving into place; a whole number of every cycle above.
constexpr double kSettledSeconds = 10.0;
// Strides a second of a run: a hop per step, two steps a stride.
constexpr float kStrides = 2.2f;

bool contains(std::string_view haystack, std::string_view needle) {
  auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  return it != haystack.end();
}

bool boolParameter(const Animator& a, std::string_view name) {
  // hasParameter is silent: asking an animator without the bool must not warn every frame.
  return a.hasParameter(name, AnimParamKind::Bool) && a.getBool(name);
}

glm::quat about(glm::vec3 axis, float degrees) { return glm::angleAxis(glm::radians(degrees), axis); }

// The height by which `rotation` lowers the bottom of `bounds`, so the pose can lift it back.
float sinking(const LocalBounds& b, glm::quat rotation) {
  float lowest = 1e30f;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                           (i & 4) ? b.max.z : b.min.z);
    lowest = std::min(lowest, (rotation * corner).y);
  }
  return b.min.y - lowest;
}

Pose blend(const Pose& from, const Pose& to, float weight) {
  Pose p;
  p.offset = glm::mix(from.offset, to.offset, weight);
  p.rotation = glm::slerp(from.rotation, to.rotation, weight);
  return p;
}

PoseKind withBools(PoseKind kind, const Animator& a) {
  if (kind != PoseKind::Rest && kind != PoseKind::Run) return kind;
  if (boolParameter(a, "Carry")) return kind == PoseKind::Run ? PoseKind::CarryRun : PoseKind::Carry;
  if (kind == PoseKind::Run) return kind;
  if (boolParameter(a, "Swing")) return PoseKind::Swing;
  if (boolParameter(a, "Work")) return PoseKind::Typing;
  return kind;
}

}  // namespace

glm::mat4 Pose::matrix() const { return glm::translate(glm::mat4(1.0f), offset) * glm::mat4_cast(rotation); }

PoseKind poseKindOfState(std::string_view name) {
  if (contains(name, "dead") || contains(name, "die")) return PoseKind::Dead;
  if (contains(name, "lying") || contains(name, "sleep")) return PoseKind::Lying;
  const bool carry = contains(name, "carry");
  if (contains(name, "run") || contains(name, "walk")) return carry ? PoseKind::CarryRun : PoseKind::Run;
  if (carry) return PoseKind::Carry;
  if (contains(name, "swing")) return PoseKind::Swing;
  if (contains(name, "work") || contains(name, "typ")) return PoseKind::Typing;
  return PoseKind::Rest;
}

Pose poseOf(PoseKind kind, double seconds, const LocalBounds& bounds) {
  const float t = static_cast<float>(seconds);
  Pose p;
  switch (kind) {
    case PoseKind::Rest:
      break;
    case PoseKind::Run:
    case PoseKind::CarryRun: {
      // Two steps a stride, 2.2 strides a second: a hop per step and a lean into the run (or
      // back against the load being carried).
      const float height = std::max(0.2f, bounds.max.y - bounds.min.y);
      p.offset.y = 0.06f * height * std::abs(std::sin(2 * kPi * kStrides * t));
      const float lean = kind == PoseKind::Run ? 8.0f : -4.0f;
      p.rotation = about({1, 0, 0}, lean) * about({0, 0, 1}, 3.0f * std::sin(2 * kPi * 1.1f * t));
      break;
    }
    case PoseKind::Carry:
      p.rotation = about({1, 0, 0}, -5.0f);
      break;
    case PoseKind::Dead: {
      // Falls over within a quarter second (the blend of the transition usually covers it too)
      // onto its side, resting on the ground.
      const float fall = std::clamp(t / 0.25f, 0.0f, 1.0f);
      p.rotation = about({0, 0, 1}, 90.0f * fall);
      p.offset.y = sinking(bounds, p.rotation);
      break;
    }
    case PoseKind::Lying:
      // A figure built standing (feet at its origin, facing +Z) lies on its back with its head
      // where it faced: a bed's person is placed by its feet at the foot end, and lies there from
      // the first frame, since it is shown only once it is in the bed. Tipped back about X its
      // head would point to -Z; the half turn about Y brings it round to +Z, face still up.
      p.rotation = about({0, 1, 0}, 180.0f) * about({1, 0, 0}, -90.0f);
      p.offset.y = sinking(bounds, p.rotation);
      break;
    case PoseKind::Swing:
      p.rotation = about({0, 0, 1}, 6.0f * std::sin(2 * kPi * 1.6f * t)) *
                   about({1, 0, 0}, 2.5f * std::sin(2 * kPi * 1.1f * t));
      break;
    case PoseKind::Typing: {
      const float height = std::max(0.2f, bounds.max.y - bounds.min.y);
      p.offset.y = 0.01f * height * std::sin(2 * kPi * 7.0f * t);
      p.rotation = about({1, 0, 0}, 4.0f + 2.0f * std::sin(2 * kPi * 3.5f * t));
      break;
    }
  }
  return p;
}

float limbAngle(PoseKind kind, double seconds, bool arm, bool left) {
  constexpr float kCarryReach = -75;  // arms held out under the stack
  const float swing = std::sin(2 * kPi * kStrides * static_cast<float>(seconds)) * (left ? 1.0f : -1.0f);
  switch (kind) {
    case PoseKind::Run:
      return arm ? -30.0f * swing : 35.0f * swing;
    case PoseKind::CarryRun:
      return arm ? kCarryReach : 30.0f * swing;
    case PoseKind::Carry:
      return arm ? kCarryReach : 0.0f;
    case PoseKind::Typing:
      return arm ? -50.0f : 0.0f;
    default:
      return 0;
  }
}

float animatorLimbAngle(const Animator& a, bool arm, bool left) {
  const float current =
      limbAngle(withBools(poseKindOfState(a.currentStateName()), a), a.stateTime(), arm, left);
  const std::string& previous = a.previousStateName();
  const float weight = std::clamp(a.blendWeight(), 0.0f, 1.0f);
  if (previous.empty() || weight >= 1.0f) return current;
  return limbAngle(poseKindOfState(previous), kSettledSeconds, arm, left) * (1 - weight) + current * weight;
}

bool animatorNeedsPose(const Animator& a) {
  if (withBools(poseKindOfState(a.currentStateName()), a) != PoseKind::Rest) return true;
  return !a.previousStateName().empty() && poseKindOfState(a.previousStateName()) != PoseKind::Rest;
}

Pose animatorPose(const Animator& a, const LocalBounds& bounds) {
  const double time = a.stateTime();
  const Pose current = poseOf(withBools(poseKindOfState(a.currentStateName()), a), time, bounds);
  const std::string& previous = a.previousStateName();
  const float weight = std::clamp(a.blendWeight(), 0.0f, 1.0f);
  if (previous.empty() || weight >= 1.0f) return current;
  // The previous state is taken as settled (a dead chicken lies flat when it is revived).
  const Pose before = poseOf(poseKindOfState(previous), kSettledSeconds, bounds);
  return blend(before, current, weight);
}

}  // namespace tw
