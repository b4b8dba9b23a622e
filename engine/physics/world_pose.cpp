// World poses, composed from the root down, and their cache.
#include "engine/physics/world_pose.h"

#include "engine/world/game_object.h"
#include "engine/world/world.h"

namespace tw {

namespace {

// The object's own transform as a pose of its own.
WorldPose ownPose(const GameObject& object) {
  const glm::mat3 turn = glm::mat3_cast(object.localRotation());
  const glm::vec3 scale = object.localScale();
  glm::mat3 turnScale = turn;
  turnScale[0] *= scale.x;
  turnScale[1] *= scale.y;
  turnScale[2] *= scale.z;
  return {turnScale, object.localPosition(), turn, scale};
}

WorldPose under(const WorldPose& up, const WorldPose& own) {
  return {up.linear * own.linear, up.transformPoint(own.origin), up.rotation * own.rotation,
          up.lossyScale * own.lossyScale};
}

bool sameLocal(const GameObject& o, glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
  return position == o.localPosition() && rotation == o.localRotation() && scale == o.localScale();
}

}  // namespace

WorldPose worldPoseOf(const GameObject& object) {
  if (!object.parent()) return ownPose(object);
  return under(worldPoseOf(*object.parent()), ownPose(object));
}

CachedPose::Change CachedPose::update(const GameObject& object) {
  const std::uint64_t now = object.world().poseClock();
  // Nothing along the chain has been written since the last reading, and nothing is going:
  // most volumes of a level never move, and their cached levels need not be compared.
  if (settled_) {
    const GameObject* o = &object;
    while (o && o->poseStamp() < settledAt_ && !o->destroyPending()) o = o->parent();
    if (!o) {
      settledAt_ = now;
      return Change::None;
    }
  }
  const Change change = walk(object);
  settled_ = change != Change::Destroyed;
  settledAt_ = now;
  return change;
}

CachedPose::Change CachedPose::walk(const GameObject& object) {
  if (depth_ >= 0) {
    int i = 0;
    bool ownChanged = false;
    bool parentsChanged = false;
    const GameObject* o = &object;
    for (; o && i < depth_; o = o->parent(), ++i) {
      if (o->destroyPending()) return Change::Destroyed;
      const Level& l = levels_[i];
      if (l.object == o && sameLocal(*o, l.position, l.rotation, l.scale)) continue;
      if (i > 0 || l.object != o) {
        parentsChanged = true;
        break;
      }
      ownChanged = true;
    }
    // Every level up to the root was looked at: none is going, and the parents stand as cached.
    if (!parentsChanged && !o && i == depth_) {
      if (!ownChanged) return Change::None;
      // In a busy level most recomputed colliders move under parents that stand still: only
      // their own level is composed again, onto the parents' kept pose, exactly as a full walk
      // would compose it.
      levels_[0] = {&object, object.localPosition(), object.localRotation(), object.localScale()};
      pose_ = depth_ > 1 ? under(parentPose_, ownPose(object)) : ownPose(object);
      return Change::Moved;
    }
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
  if (const GameObject* parent = object.parent()) {
    parentPose_ = worldPoseOf(*parent);
    pose_ = under(parentPose_, ownPose(object));
  } else {
    pose_ = ownPose(object);
  }
  return Change::Moved;
}

bool isBeingDestroyed(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (o->destroyPending()) return true;
  return false;
}

}  // namespace tw
