// Colliders: joining the physics world and their shapes in world space.
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/world_pose.h"
#include "engine/world/world.h"

namespace tw {

Collider::~Collider() {
  // Normally OnDisable has left already; this covers a collider freed while still joined.
  if (physics_) physics_->leave(*this);
}

Shape Collider::worldShape() const { return shapeAt(worldPoseOf(gameObject())); }

void Collider::OnEnable() { world().ensureService<PhysicsWorld>().join(*this); }

void Collider::OnDisable() {
  if (physics_) physics_->leave(*this);
}

// Negative sizes are content mistakes the checker reports; the shapes use magnitudes, as a
// mirrored object (negative scale) keeps its size.

Shape BoxCollider::shapeAt(const WorldPose& pose) const {
  Box box;
  box.center = pose.transformPoint(center);
  for (int i = 0; i < 3; ++i) box.axes[i] = pose.rotation[i];
  box.halfExtents = 0.5f * glm::abs(size * pose.lossyScale);
  return box;
}

void BoxCollider::checkContent(std::vector<std::string>& problems) const {
  if (size.x < 0 || size.y < 0 || size.z < 0) problems.push_back("size has a negative component");
}

Shape SphereCollider::shapeAt(const WorldPose& pose) const {
  const glm::vec3 s = glm::abs(pose.lossyScale);
  return Sphere{pose.transformPoint(center), std::abs(radius) * std::max({s.x, s.y, s.z})};
}

void SphereCollider::checkContent(std::vector<std::string>& problems) const {
  if (radius < 0) problems.push_back("radius is negative");
}

Shape CapsuleCollider::shapeAt(const WorldPose& pose) const {
  const int axis = direction >= 0 && direction <= 2 ? direction : 1;
  const glm::vec3 s = glm::abs(pose.lossyScale);
  const float r = std::abs(radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float length = std::abs(height) * s[axis];
  // A capsule shorter than its diameter is a sphere.
  const float halfSegment = std::max(0.0f, 0.5f * length - r);
  const glm::vec3 c = pose.transformPoint(center);
  const glm::vec3 along = pose.rotation[axis] * halfSegment;
  return Capsule{c - along, c + along, r};
}

void CapsuleCollider::checkContent(std::vector<std::string>& problems) const {
  if (radius < 0) problems.push_back("radius is negative");
  if (height < 0) problems.push_back("height is negative");
  if (direction < 0 || direction > 2)
    problems.push_back("direction must be 0 (X), 1 (Y) or 2 (Z), not " + std::to_string(direction));
}

}  // namespace tw
