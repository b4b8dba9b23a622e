// World poses, composed from the root down, and their cache.
#include "engine/physics/world_pose.h"

#include "engine/world/game_object.h"

namespace tw {

WorldPose worldPoseOf(const GameObject& object) {
  const glm::mat3 turn = glm::mat3_cast(object.localRotation());
  const glm::vec3 scale = object.localScale();
  glm::mat3 turnScale = turn;
  turnScale[0] *= scale.x;
  turnScale[1] *= scale.y;
  turnScale[2] *= scale.z;
  if (!object.parent()) return {turnScale, object.localPosition(), turn, scale};
  const WorldPose up = worldPoseOf(*object.parent());
  return {up.linear * turnScale, up.transformPoint(object.localPosition()), up.rotation * turn,
          up.lossyScale * scale};
}

CachedPose::Change CachedPose::update(const GameObject& object) {
  if (depth_ >= 0) {
    int i = 0;
    const GameObject* o = &object;
    for (; o && i < depth_; o = o->parent(), ++i) {
      if (o->destroyPending()) return Change::Destroyed;
      const Level& l = levels_[i];
      if (l.object != o || l.position != o->localPosition() || l.rotation != o->localRotation() ||
          l.scale != o->localScale())
        break;
    }
    // Every level up to the root was looked at and none is going.
    if (!o && i == depth_) return Change::None;
  }
  if (isBeingDestroyed(object)) return Change::Destroyed;
  depth_ = 0;
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (depth_ == kMaxLevels) {
      depth_ = -1;
      break;
    }
    levels_[depth_++] = {o, o->localPosition(), o->localRotation(), o->localScale()};
  }
  pose_ = worldPoseOf(object);
  return Change::Moved;
}

bool isBeingDestroyed(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (o->destroyPending()) return true;
  return false;
}

}  // namespace tw
