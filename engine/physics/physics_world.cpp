// The physics world: membership, the per-step pair search and the trigger dispatch.
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/physics/overlap.h"
#include "engine/physics/world_pose.h"
#include "engine/world/game_object.h"
#include "engine/world/world.h"

namespace tw {

PhysicsWorld::~PhysicsWorld() {
  for (auto* list : {&bodies_, &volumes_})
    for (Member& m : *list)
      if (m.collider) m.collider->physics_ = nullptr;
}

// --- Membership -----------------------------------------------------------------------------

void PhysicsWorld::join(Collider& collider) {
  if (collider.physics_) return;
  std::vector<Member>& list = collider.isTrigger ? volumes_ : bodies_;
  collider.physics_ = this;
  collider.joinId_ = nextJoinId_++;
  collider.joinedAsTrigger_ = collider.isTrigger;
  collider.slot_ = static_cast<std::uint32_t>(list.size());
  Member m;
  m.collider = &collider;
  m.joinId = collider.joinId_;
  list.push_back(std::move(m));
  if (collider.isTrigger) gridStale_ = volumesChanged_ = true;
}

void PhysicsWorld::leave(Collider& collider) {
  if (collider.physics_ != this) return;
  collider.physics_ = nullptr;
  if (collider.joinedAsTrigger_) {
    volumes_[collider.slot_].collider = nullptr;
    ++deadVolumes_;
    gridStale_ = volumesChanged_ = true;
    const std::uint64_t id = collider.joinId_;
    for (Member& body : bodies_) {
      auto it = std::find_if(body.pairs.begin(), body.pairs.end(),
                             [id](const Pair& p) { return p.volumeId == id; });
      if (it != body.pairs.end()) body.pairs.erase(it);
    }
  } else {
    Member& m = bodies_[collider.slot_];
    m.collider = nullptr;
    m.pairs.clear();
    ++deadBodies_;
  }
}

void PhysicsWorld::rejoinChangedRoles() {
  // A collider whose isTrigger was switched while taking part changes sides: its old pairs
  // end like those of a disabled collider and its new ones start with an enter.
  for (auto* list : {&bodies_, &volumes_})
    for (std::size_t i = 0; i < list->size(); ++i) {
      Collider* c = (*list)[i].collider;
      if (!c || c->isTrigger == c->joinedAsTrigger_) continue;
      leave(*c);
      join(*c);
    }
}

void PhysicsWorld::compact(std::vector<Member>& members, std::size_t& dead) {
  if (dead == 0) return;
  std::erase_if(members, [](const Member& m) { return m.collider == nullptr; });
  for (std::size_t i = 0; i < members.size(); ++i) members[i].collider->slot_ = static_cast<std::uint32_t>(i);
  dead = 0;
}

// --- The step -------------------------------------------------------------------------------

void PhysicsWorld::onFixedStep(World& world) {
  if (stepping_) return;  // a callback that runs the world from inside the dispatch
  stepping_ = true;
  // Poses read from here on are checked against writes made after this point.
  world.advancePoseClock();
  rejoinChangedRoles();
  compact(bodies_, deadBodies_);
  compact(volumes_, deadVolumes_);
  if (updateShapes(volumes_)) gridStale_ = true;
  for (const Member& v : volumes_) volumesChanged_ |= v.changed;
  updateShapes(bodies_);
  // The broadphase's candidates are checked against these, kept apart from the members so
  // that the check stays within a few cache lines.
  volumeBounds_.resize(volumes_.size());
  for (std::size_t i = 0; i < volumes_.size(); ++i)
    volumeBounds_[i] = volumes_[i].usable ? volumes_[i].bounds : Aabb::nothing();
  // A level whose volumes stand still keeps its grid from step to step.
  if (broadphase_ == Broadphase::Grid && gridStale_) buildGrid();
  findEvents();
  volumesChanged_ = false;
  dispatch();
  stepping_ = false;
}

bool PhysicsWorld::updateShapes(std::vector<Member>& members) {
  bool changed = false;
  for (Member& m : members) {
    const GameObject& object = m.collider->gameObject();
    const bool wasUsable = m.usable;
    const CachedPose::Change change = m.pose.update(object);
    if (change == CachedPose::Change::Destroyed) {
      m.usable = false;
      m.changed = wasUsable;
      changed |= wasUsable;
      continue;
    }
    const bool moved = change == CachedPose::Change::Moved;
    const Collider::ShapeInputs inputs = m.collider->shapeInputs();
    if (m.hasShape && !moved && inputs == m.inputs) {
      m.usable = m.bounds.finite();
      m.changed = m.usable != wasUsable;
      changed |= m.changed;
      continue;
    }
    m.changed = true;
    m.inputs = inputs;
    m.hasShape = true;
    m.shape = m.collider->shapeAt(m.pose.pose());
    const Aabb box = bounds(m.shape);
    m.usable = box.finite();
    changed |= m.usable != wasUsable || (m.usable && (box.min != m.bounds.min || box.max != m.bounds.max));
    m.bounds = box;
  }
  return changed;
}

void PhysicsWorld::buildGrid() {
  // Cells twice the typical volume size: most volumes then sit in one or two cells per axis
  // and a character-sized body meets only the few volumes around it.
  constexpr float kMinCell = 0.5f;
  constexpr float kMaxCell = 32.0f;
  float sum = 0;
  int counted = 0;
  for (const Member& v : volumes_) {
    if (!v.usable) continue;
    const glm::vec3 extent = v.bounds.max - v.bounds.min;
    sum += std::min(kMaxCell, std::max({extent.x, extent.y, extent.z}));
    ++counted;
  }
  const float cell = counted ? std::clamp(2.0f * sum / counted, kMinCell, kMaxCell) : kMaxCell;
  grid_.begin(cell, volumes_.size());
  for (std::uint32_t i = 0; i < volumes_.size(); ++i)
    if (volumes_[i].usable) grid_.insert(i, volumes_[i].bounds);
  grid_.finish();
  gridStale_ = false;
}

void PhysicsWorld::findHits(const Member& body) {
  hits_.clear();
  auto test = [&](std::uint32_t v) {
    if (volumeBounds_[v].overlaps(body.bounds) && overlaps(body.shape, volumes_[v].shape)) hits_.push_back(v);
  };
  if (broadphase_ == Broadphase::Grid) {
    grid_.query(body.bounds, test);
    // Volumes are stored in join order, so index order is the order events are sent in.
    std::sort(hits_.begin(), hits_.end());
  } else {
    for (std::uint32_t v = 0; v < volumes_.size(); ++v) test(v);
  }
}

void PhysicsWorld::findEvents() {
  events_.clear();
  for (Member& body : bodies_) {
    if (!body.usable) {
      // Being destroyed (or placed at no finite position): its pairs end silently.
      body.pairs.clear();
      continue;
    }
    if (!body.changed && !volumesChanged_) {
      // Neither the body nor any volume is other than when these pairs were found.
      for (const Pair& p : body.pairs)
        events_.push_back({body.collider, p.volume, body.joinId, p.volumeId, EventKind::Stay});
      continue;
    }
    findHits(body);
    newPairs_.clear();
    for (std::uint32_t v : hits_) newPairs_.push_back({volumes_[v].joinId, volumes_[v].collider});

    // Both lists are sorted by volume join id; walk them together.
    const std::vector<Pair>& old = body.pairs;
    std::size_t i = 0;
    std::size_t j = 0;
    auto emit = [&](const Pair& p, EventKind kind) {
      events_.push_back({body.collider, p.volume, body.joinId, p.volumeId, kind});
    };
    while (i < old.size() || j < newPairs_.size()) {
      if (j == newPairs_.size() || (i < old.size() && old[i].volumeId < newPairs_[j].volumeId)) {
        // A volume being destroyed (or moved to no finite place) ends the pair without an exit.
        if (volumes_[old[i].volume->slot_].usable) emit(old[i], EventKind::Exit);
        ++i;
      } else if (i == old.size() || newPairs_[j].volumeId < old[i].volumeId) {
        emit(newPairs_[j++], EventKind::Enter);
      } else {
        emit(newPairs_[j++], EventKind::Stay);
        ++i;
      }
    }
    body.pairs.swap(newPairs_);
  }
}

bool PhysicsWorld::takesPart(const Collider* collider, std::uint64_t joinId) const {
  // The same join as when the event was found: one that left and came back has new pairs.
  return collider && collider->physics_ == this && collider->joinId_ == joinId &&
         collider->isActiveAndEnabled() && !isBeingDestroyed(collider->gameObject());
}

bool PhysicsWorld::deliverable(const Event& e) const {
  return takesPart(e.body.get(), e.bodyId) && takesPart(e.volume.get(), e.volumeId);
}

void PhysicsWorld::dispatch() {
  for (const Event& e : events_) {
    if (!deliverable(e)) continue;
    const GameObject& object = e.body->gameObject();
    // Components added by a callback wait for the next event; removed ones are skipped. A stay
    // goes only to the components that listen for it (the base hook does nothing).
    receivers_.clear();
    const bool stay = e.kind == EventKind::Stay;
    for (std::size_t k = 0; k < object.componentCount(); ++k) {
      Component& c = object.componentAt(k);
      if (!stay || c.wantsTriggerStay()) receivers_.emplace_back(&c);
    }
    for (const Ref<Component>& r : receivers_) {
      if (!deliverable(e)) break;
      Component* c = r.get();
      if (!c) continue;
      Collider& volume = *e.volume;
      switch (e.kind) {
        case EventKind::Enter:
          c->OnTriggerEnter(volume);
          break;
        case EventKind::Stay:
          c->OnTriggerStay(volume);
          break;
        case EventKind::Exit:
          c->OnTriggerExit(volume);
          break;
      }
    }
  }
  events_.clear();
  receivers_.clear();
}

// --- Queries --------------------------------------------------------------------------------

std::vector<Collider*> PhysicsWorld::overlapping(const Collider& collider) const {
  std::vector<Collider*> out;
  if (collider.physics_ != this) return out;
  if (!collider.joinedAsTrigger_) {
    for (const Pair& p : bodies_[collider.slot_].pairs) out.push_back(p.volume);
    return out;
  }
  for (const Member& body : bodies_) {
    if (!body.collider) continue;
    for (const Pair& p : body.pairs)
      if (p.volumeId == collider.joinId_) out.push_back(body.collider);
  }
  return out;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(glm::vec3 center, float radius) const {
  const Shape probe = Sphere{center, std::abs(radius)};
  const Aabb probeBounds = bounds(probe);
  std::vector<std::pair<std::uint64_t, Collider*>> found;
  for (const auto* list : {&bodies_, &volumes_})
    for (const Member& m : *list) {
      if (!m.collider || isBeingDestroyed(m.collider->gameObject())) continue;
      const Shape shape = m.collider->worldShape();
      const Aabb box = bounds(shape);
      if (box.finite() && box.overlaps(probeBounds) && overlaps(shape, probe))
        found.emplace_back(m.joinId, m.collider);
    }
  std::sort(found.begin(), found.end());
  std::vector<Collider*> out;
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

}  // namespace tw
