// Colliders: the box, sphere and capsule shapes objects have for trigger overlaps.
//
// A collider marked as a trigger is a volume (a station a character walks onto); any other is a
// body (a character, a carried or flying item). Only body-volume pairs are looked for. A
// collider takes part while it is enabled and its object active in the hierarchy: it joins the
// world's PhysicsWorld in OnEnable and leaves it, with its pairs and without exit callbacks, in
// OnDisable. Shapes follow the object's world position, rotation and lossy scale.
// Depends on engine_core (components, reflection) and shapes.h.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/physics/shapes.h"
#include "engine/reflect/reflect.h"

namespace tw {

class PhysicsWorld;
struct WorldPose;

class Collider : public Component {
  TW_COMPONENT(Collider)
  bool isTrigger = false;  // true: a volume; false: a body
  glm::vec3 center{0.0f};  // offset in the object's local space

  ~Collider() override;

  // The shape where the object is now.
  Shape worldShape() const;
  virtual Shape shapeAt(const WorldPose& pose) const = 0;
  // Every value besides the pose that the shape is made from. While these and the pose stay
  // the same, the physics world keeps last step's shape: most volumes never change.
  using ShapeInputs = std::array<float, 8>;
  virtual ShapeInputs shapeInputs() const = 0;

  // Final so that no subclass can keep a collider in the physics world after it is gone.
  void OnEnable() final;
  void OnDisable() final;

  template <class R>
  static void describe(R& r) {
    r.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
  }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* physics_ = nullptr;  // set while joined
  std::uint64_t joinId_ = 0;         // order of joining; a new one each time it joins
  std::uint32_t slot_ = 0;           // index in the physics world's body or volume list
  bool joinedAsTrigger_ = false;
};

class BoxCollider : public Collider {
  TW_COMPONENT(BoxCollider)
  glm::vec3 size{1.0f};  // edge lengths in local space, scaled per axis

  Shape shapeAt(const WorldPose& pose) const override;
  ShapeInputs shapeInputs() const override {
    return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0};
  }
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    Collider::describe(r);
    r.field("size", &BoxCollider::size);
  }
};

class SphereCollider : public Collider {
  TW_COMPONENT(SphereCollider)
  float radius = 0.5f;  // scaled by the largest axis scale

  Shape shapeAt(const WorldPose& pose) const override;
  ShapeInputs shapeInputs() const override { return {center.x, center.y, center.z, radius, 0, 0, 0, 0}; }
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    Collider::describe(r);
    r.field("radius", &SphereCollider::radius);
  }
};

class CapsuleCollider : public Collider {
  TW_COMPONENT(CapsuleCollider)
  float radius = 0.5f;  // scaled by the larger scale of the two axes across the capsule
  float height = 2.0f;  // end to end, caps included; scaled by the capsule's own axis
  int direction = 1;    // the capsule's axis: 0 = X, 1 = Y, 2 = Z

  Shape shapeAt(const WorldPose& pose) const override;
  ShapeInputs shapeInputs() const override {
    return {center.x, center.y, center.z, radius, height, static_cast<float>(direction), 0, 0};
  }
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    Collider::describe(r);
    r.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
  }
};

}  // namespace tw
