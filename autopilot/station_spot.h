// A station's trigger volume as a player judges it by eye: where to stand on it, whether a point
// lies over it, and the points just off it. Shared by every level's autopilot.
// Depends on engine/world and engine/physics (the volume's collider shape).
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/world/lifetime.h"

namespace tw {

class GameObject;

// A station's trigger volume and where a player stands to use it.
class Spot {
 public:
  Spot() = default;
  explicit Spot(GameObject* volume);

  GameObject* volume() const { return volume_.get(); }
  // Shown and present: a hidden volume is not there for the player.
  bool usable() const;
  // The middle of the volume's footprint, at its floor.
  glm::vec3 standPoint() const;
  // Whether `point` lies over the volume's footprint grown by `margin` on every side.
  bool covers(glm::vec3 point, float margin) const;
  // The middles of the footprint's four sides, pushed out by `margin`.
  std::vector<glm::vec3> pointsAround(float margin) const;

 private:
  struct Footprint {
    glm::vec3 center{0.0f};
    glm::vec3 axisX{1, 0, 0};
    glm::vec3 axisZ{0, 0, 1};
    float halfX = 0.5f;
    float halfZ = 0.5f;
  };
  Footprint footprint() const;

  Ref<GameObject> volume_;
};

}  // namespace tw
