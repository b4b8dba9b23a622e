// The ways from the player's character to station spots, as a player judges them: whether a walk
// gets onto a spot (asked of the nav mesh, trusted for a few seconds), whether the character
// stands on one, and where to step to get off one. A spot a walk could not reach is left out
// for a while. Shared by every level's autopilot.
// Depends on station_spot.h, engine/nav (paths) and engine/control (the walk's arrival slack).
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "autopilot/station_spot.h"
#include "engine/world/lifetime.h"

namespace tw {

class GameObject;
class World;

class SpotWays {
 public:
  SpotWays() = default;
  // `character` is the object the stick moves; its capsule, if any, gives the body's radius.
  SpotWays(World& world, GameObject* character);

  glm::vec3 characterPosition() const;
  // The end of a walk from the character to the spot, when a walk gets onto it. Asked again at
  // most every few seconds per spot: a gate that opens changes the ways.
  std::optional<glm::vec3> walkTarget(const Spot& spot);
  // Whether the character stands over the spot, or close enough that its body touches it.
  bool standsOn(const Spot& spot) const;
  // A walkable point from which the character's body is off the spot, nearest first; nullopt
  // when there is none around it.
  std::optional<glm::vec3> stepOffPoint(const Spot& spot) const;
  // A spot a walk could not reach is left out of the plans for `seconds`.
  void markUnreachable(const Spot& spot, double seconds);

 private:
  struct CachedWay {
    const GameObject* volume;
    double validUntil;  // scaled seconds
    std::optional<glm::vec3> target;
  };
  CachedWay* cachedWay(const Spot& spot);

  World* world_ = nullptr;
  Ref<GameObject> character_;
  float bodyRadius_ = 0.4f;
  std::vector<CachedWay> ways_;
};

}  // namespace tw
