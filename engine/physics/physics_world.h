// The physics world: which bodies stand in which volumes, and the trigger callbacks.
//
// A world service, made by the first collider that is enabled. After each physics step's
// FixedUpdates it finds every body-volume overlap (never body-body or volume-volume) and
// calls, on every component of the body's object, OnTriggerEnter(volume) for a new pair,
// OnTriggerStay(volume) for one that goes on and OnTriggerExit(volume) for one that ended.
// A collider that is disabled, deactivated or destroyed ends its pairs with no callback; so
// does an object being destroyed at the end of the frame. All events of a step are found
// before any is sent, in body join order then volume join order, and each is checked again
// just before it is sent, so callbacks may switch, move, create or destroy anything.
// Depends on engine_core, collider.h and volume_grid.h.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/shapes.h"
#include "engine/physics/volume_grid.h"
#include "engine/physics/world_pose.h"
#include "engine/world/lifetime.h"
#include "engine/world/world_service.h"

namespace tw {

enum class Broadphase {
  Grid,      // volumes in a uniform grid, bodies test the volumes in the cells they cover
  AllPairs,  // every body against every volume: the reference the grid must agree with
};

class PhysicsWorld : public WorldService {
 public:
  PhysicsWorld() = default;
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void onFixedStep(World& world) override;

  // For a body, the volumes it overlapped at the last physics step that are still there; for a
  // volume, the bodies in it. Join order. Empty for a collider that is not taking part.
  std::vector<Collider*> overlapping(const Collider& collider) const;
  // Every taking-part collider, body or volume, that overlaps the sphere where it is now (not
  // where it was at the last step). Join order.
  std::vector<Collider*> overlapSphere(glm::vec3 center, float radius) const;

  void setBroadphase(Broadphase broadphase) {
    broadphase_ = broadphase;
    gridStale_ = true;
  }
  Broadphase broadphase() const { return broadphase_; }

 private:
  friend class Collider;

  enum class EventKind : std::uint8_t { Enter, Stay, Exit };
  struct Pair {
    std::uint64_t volumeId;
    Collider* volume;  // valid while paired: a volume that leaves removes its pairs
  };
  struct Member {
    Collider* collider = nullptr;  // null once it has left; compacted at the next step
    std::uint64_t joinId = 0;
    CachedPose pose;
    Collider::ShapeInputs inputs{};
    bool hasShape = false;  // shape and bounds were made from pose and inputs
    Shape shape;
    Aabb bounds;
    bool usable = false;      // finite bounds and the object not being destroyed
    bool changed = true;      // shape or usability other than at the last step
    std::vector<Pair> pairs;  // bodies only: the volumes overlapped, by join id
  };
  struct Event {
    Ref<Collider> body;
    Ref<Collider> volume;
    std::uint64_t bodyId;
    std::uint64_t volumeId;
    EventKind kind;
  };

  void join(Collider& collider);
  void leave(Collider& collider);
  void rejoinChangedRoles();
  void compact(std::vector<Member>& members, std::size_t& dead);
  // Returns whether any shape's bounds or usability changed.
  bool updateShapes(std::vector<Member>& members);
  void buildGrid();
  void findEvents();
  void findHits(const Member& body);
  void dispatch();
  bool deliverable(const Event& event) const;
  bool takesPart(const Collider* collider, std::uint64_t joinId) const;

  std::vector<Member> bodies_;      // join order
  std::vector<Member> volumes_;     // join order
  std::vector<Aabb> volumeBounds_;  // per volume this step; overlapping nothing when unusable
  std::size_t deadBodies_ = 0;
  std::size_t deadVolumes_ = 0;
  std::uint64_t nextJoinId_ = 1;
  Broadphase broadphase_ = Broadphase::Grid;
  VolumeGrid grid_;
  bool gridStale_ = true;  // volumes joined, left, moved or resized since the grid was built
  // Some volume joined, left or changed its shape since the last step: only while none did can
  // a body that stands as it stood keep last step's pairs without looking for them again.
  bool volumesChanged_ = true;
  std::vector<Event> events_;
  std::vector<std::uint32_t> hits_;
  std::vector<Pair> newPairs_;
  std::vector<Ref<Component>> receivers_;
  bool stepping_ = false;
};

}  // namespace tw
