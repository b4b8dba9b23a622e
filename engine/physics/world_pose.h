// Where an object is in the world, gathered in one walk up its parents, and a cache of it.
//
// Colliders need the full matrix (for their centre offset), the rotation (for their axes) and
// the lossy scale (for their sizes) every physics step. Asking the object for each separately
// would walk the parent chain three times and rebuild 4x4 matrices on the way; most volumes
// never move, so the physics world keeps each collider's pose and recomputes it only when a
// local transform along the chain has changed. Depends on engine_core (GameObject) and glm.
#pragma once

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
  // (the pose left as it was) when the object or a parent is being destroyed. A collider that
  // stands still is settled in one walk up its parents, which also looks for the destruction.
  Change update(const GameObject& object);
  const WorldPose& pose() const { return pose_; }

 private:
  // Deeper chains are recomputed every time.
  static constexpr int kMaxLevels = 6;
  struct Level {
    const GameObject* object;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };
  Level levels_[kMaxLevels];
  int depth_ = -1;  // levels_ in use; -1 when nothing is cached
  WorldPose pose_;
  WorldPose parentPose_;  // of the parent, while it has one
};

// The object or one of its parents has been destroyed and goes at the end of the frame.
bool isBeingDestroyed(const GameObject& object);

}  // namespace tw
