// Finding the farm's stations by their volumes, and the geometry of standing on them.
#include "autopilot/eggfarm/farm_view.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/control/character_mover.h"
#include "engine/control/walk_driver.h"
#include "engine/nav/nav_service.h"
#include "engine/physics/collider.h"
#include "engine/world/world.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/egg_box.h"
#include "game/eggfarm/egg_player_controller.h"
#include "game/eggfarm/shelf_box.h"
#include "game/shell/carrying_player.h"
#include "game/shell/money_group.h"
#include "game/shell/object_lock.h"

namespace tw {

namespace {

// A planned way is trusted this long (scaled seconds) before it is asked for again.
constexpr double kWayLifetime = 5.0;
// A walk's end counts as on the spot when it is this far inside the footprint's edge or less
// outside it: the character's body reaches over the edge.
constexpr float kReachMargin = 0.2f;

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

glm::vec3 unitOr(glm::vec3 v, glm::vec3 fallback) {
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : fallback;
}

// Every station volume of the tree, shown or hidden.
void collectTriggers(GameObject& object, std::vector<GameObject*>& out) {
  if (object.compareTag(station::kTriggerTag)) out.push_back(&object);
  for (std::size_t i = 0; i < object.childCount(); ++i) collectTriggers(*object.child(i), out);
}

}  // namespace

// --- Spot ------------------------------------------------------------------------------------

Spot::Spot(GameObject* volume) : volume_(volume) {}

bool Spot::usable() const {
  const GameObject* v = volume_.get();
  return v && v->activeInHierarchy() && !v->destroyPending();
}

Spot::Footprint Spot::footprint() const {
  Footprint f;
  const GameObject* v = volume_.get();
  if (!v) return f;
  f.center = v->position();
  const Collider* collider = v->getComponent<Collider>();
  if (!collider) return f;
  const Shape shape = collider->worldShape();
  if (const Box* box = std::get_if<Box>(&shape)) {
    f.center = {box->center.x, v->position().y, box->center.z};
    // The footprint spans the box's two most horizontal axes.
    int up = 0;
    for (int i = 1; i < 3; ++i)
      if (std::abs(box->axes[i].y) > std::abs(box->axes[up].y)) up = i;
    const int a = up == 0 ? 1 : 0, b = up == 2 ? 1 : 2;
    f.axisX = unitOr(flat(box->axes[a]), {1, 0, 0});
    f.axisZ = unitOr(flat(box->axes[b]), {0, 0, 1});
    f.halfX = box->halfExtents[a];
    f.halfZ = box->halfExtents[b];
  } else if (const Sphere* sphere = std::get_if<Sphere>(&shape)) {
    f.center = {sphere->center.x, v->position().y, sphere->center.z};
    f.halfX = f.halfZ = sphere->radius * 0.7f;  // the square inside the circle
  } else if (const Capsule* capsule = std::get_if<Capsule>(&shape)) {
    const glm::vec3 mid = (capsule->a + capsule->b) * 0.5f;
    f.center = {mid.x, v->position().y, mid.z};
    f.halfX = f.halfZ = capsule->radius * 0.7f;
  }
  return f;
}

glm::vec3 Spot::standPoint() const { return footprint().center; }

bool Spot::covers(glm::vec3 point, float margin) const {
  const Footprint f = footprint();
  const glm::vec3 d = flat(point - f.center);
  return std::abs(glm::dot(d, f.axisX)) <= f.halfX + margin &&
         std::abs(glm::dot(d, f.axisZ)) <= f.halfZ + margin;
}

std::vector<glm::vec3> Spot::pointsAround(float margin) const {
  const Footprint f = footprint();
  return {f.center + f.axisX * (f.halfX + margin), f.center - f.axisX * (f.halfX + margin),
          f.center + f.axisZ * (f.halfZ + margin), f.center - f.axisZ * (f.halfZ + margin)};
}

// --- FarmView --------------------------------------------------------------------------------

FarmView FarmView::find(World& world) {
  FarmView view;
  view.world_ = &world;
  view.player_ = EggPlayerController::instance;
  if (EggPlayerController* p = view.player_.get()) {
    view.mover_ = p->gameObject().getComponent<CharacterMover>();
    if (const auto* body = p->gameObject().getComponent<CapsuleCollider>()) view.bodyRadius_ = body->radius;
  }

  std::vector<GameObject*> triggers;
  for (std::size_t i = 0; i < world.rootCount(); ++i) collectTriggers(world.root(i), triggers);
  for (GameObject* volume : triggers) {
    const std::string& name = volume->name();
    if (name == EggPlayerController::kPickEggTrigger) {
      if (EggBox* box = volume->getComponentInParent<EggBox>()) view.boxes.push_back({box, Spot(volume)});
    } else if (name == EggPlayerController::kEggShelfTrigger) {
      if (ShelfBox* shelf = volume->getComponentInParent<ShelfBox>())
        view.shelves.push_back({shelf, Spot(volume)});
    } else if (name == station::kMoneyTrigger) {
      if (MoneyGroup* pile = volume->getComponentInParent<MoneyGroup>())
        view.piles.push_back({pile, Spot(volume)});
    } else if (name == station::kObjectTrigger) {
      if (ObjectLock* lock = volume->getComponentInParent<ObjectLock>())
        view.locks.push_back({lock, Spot(volume), lock->gameObject().path()});
    } else if (name == EggPlayerController::kUIUpgradeTrigger ||
               name == EggPlayerController::kUIRevivalTrigger) {
      Chicken* chicken = volume->getComponentInParent<Chicken>();
      if (!chicken) continue;
      auto it = std::find_if(view.chickens.begin(), view.chickens.end(),
                             [&](const ChickenStation& c) { return c.chicken.get() == chicken; });
      if (it == view.chickens.end()) {
        view.chickens.push_back({chicken, {}, {}, chicken->gameObject().path()});
        it = std::prev(view.chickens.end());
      }
      (name == EggPlayerController::kUIUpgradeTrigger ? it->upgradeSpot : it->revivalSpot) = Spot(volume);
    }
  }
  return view;
}

int FarmView::cash() const { return player_ ? player_->cashAmount : 0; }

int FarmView::carried() const {
  if (!player_) return 0;
  return static_cast<int>(std::count_if(player_->listCarry.begin(), player_->listCarry.end(),
                                        [](const Ref<GameObject>& item) { return static_cast<bool>(item); }));
}

int FarmView::capacity() const { return player_ ? player_->GetCapacity() : 0; }

glm::vec3 FarmView::playerPosition() const {
  return player_ ? player_->gameObject().position() : glm::vec3(0);
}

bool FarmView::standsOn(const Spot& spot) const {
  return spot.usable() && spot.covers(playerPosition(), bodyRadius_);
}

FarmView::CachedWay* FarmView::cachedWay(const Spot& spot) {
  auto it =
      std::find_if(ways_.begin(), ways_.end(), [&](const CachedWay& w) { return w.volume == spot.volume(); });
  return it == ways_.end() ? nullptr : &*it;
}

std::optional<glm::vec3> FarmView::walkTarget(const Spot& spot) {
  if (!spot.usable() || !mover_) return std::nullopt;
  const double now = world_->time().time;
  CachedWay* cached = cachedWay(spot);
  if (cached && now < cached->validUntil) return cached->target;

  std::optional<glm::vec3> target;
  const glm::vec3 to = spot.standPoint();
  NavService* nav = world_->service<NavService>();
  if (!nav || !nav->hasMesh()) {
    target = to;  // no mesh: the stick walks straight there
  } else if (const std::vector<glm::vec3> way = nav->findPath(playerPosition(), to); !way.empty()) {
    // A way to the nearest walkable point: it serves when that point is on the spot.
    if (spot.covers(way.back(), kReachMargin)) target = way.back();
  }
  const CachedWay fresh{spot.volume(), now + kWayLifetime, target};
  if (cached)
    *cached = fresh;
  else
    ways_.push_back(fresh);
  return target;
}

void FarmView::markUnreachable(const Spot& spot, double seconds) {
  const CachedWay blocked{spot.volume(), world_->time().time + seconds, std::nullopt};
  if (CachedWay* cached = cachedWay(spot))
    *cached = blocked;
  else
    ways_.push_back(blocked);
}

std::optional<glm::vec3> FarmView::stepOffPoint(const Spot& spot) const {
  const glm::vec3 from = playerPosition();
  // Clear of the footprint by the body and the walk's arrival slack.
  const float margin = bodyRadius_ + WalkDriver::kArrivalRadius + 0.1f;
  std::vector<glm::vec3> candidates = spot.pointsAround(margin);
  std::sort(candidates.begin(), candidates.end(), [&](glm::vec3 a, glm::vec3 b) {
    return glm::length(flat(a - from)) < glm::length(flat(b - from));
  });
  NavService* nav = world_->service<NavService>();
  for (const glm::vec3& c : candidates) {
    std::optional<glm::vec3> p = c;
    if (nav && nav->hasMesh()) p = nav->samplePosition(c, 0.5f);
    if (p && !spot.covers(*p, bodyRadius_ + 0.05f)) return p;
  }
  return std::nullopt;
}

}  // namespace tw
