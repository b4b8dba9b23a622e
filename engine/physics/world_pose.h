// Where an object is in the world, gathered in one walk up its parents, and a cache of it.
//
// Colliders need the full matrix (for their centre offset), the rotation (for their axes) and
// the lossy scale (for their sizes) every physics step. Asking the object for each separately
// would walk the parent chain three times and rebuild 4x4 matrices on the way; most volumes
// never move, so the physics world keeps each collider's pose and recomputes it only when a
// local transform along the chain has changed. Depends on engine_core (GameObject) and glm.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tw {

class GameObject;

struct WorldPose {
  glm::mat3 linear{1.0f};  // rotation and scale of every level, as the object's matrix has it
  glm::vec3 origin{0.0f};
  glm::mat3 rotation{1.0f};  // the world rotation alone; its columns are the object's axes
  glm::vec3 lossyScale{1.0f};

  glm::vec3 transformPoint(glm::vec3 local) const { return origin + linear * local; }
};

WorldPose worldPoseOf(const GameObject& object);

class CachedPose {
 public:
  enum class Change { None, Moved, Destroyed };
  // Brings the pose up to date with the object: Moved when it had to be recomputed, Destroyed
  // (the pose left as it was) when the object or a parent is being destroyed. A collider whose
  // object and parents all carry pose stamps older than the clock reading of the last update is
  // settled by comparing those stamps alone; otherwise its cached levels are compared, which
  // also settles a write of the value already there. The caller moves the world's pose clock
  // on before a round of updates.
  Change update(const GameObject& object);
  const WorldPose& pose() const { return pose_; }

 private:
  Change walk(const GameObject& object);

  // First, next to the owner's first fields: a collider nobody moved needs nothing else here.
  bool settled_ = false;  // pose_ is the object's pose as of the clock reading `settledAt_`
  std::uint64_t settledAt_ = 0;
  // Deeper chains are recomputed every time.
  static constexpr int kMaxLevels = 6;
  struct Level {
    const GameObject* object;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };
  Level levels_[kMaxLevels];
  int depth_ = -1;  // levels_ in use; -1 when nothing is cached or the chain is deeper
  WorldPose pose_;
  WorldPose parentPose_;  // of the parent, while it has one
};

// The object or one of its parents has been destroyed and goes at the end of the frame.
bool isBeingDestroyed(const GameObject& object);

}  // namespace tw
