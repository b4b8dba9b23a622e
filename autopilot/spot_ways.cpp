// Walks onto spots, standing on them and stepping off them.
#include "autopilot/spot_ways.h"

#include <algorithm>

#include "engine/control/walk_driver.h"
#include "engine/nav/nav_service.h"
#include "engine/physics/collider.h"
#include "engine/world/world.h"

namespace tw {

namespace {

// A planned way is trusted this long (scaled seconds) before it is asked for again.
constexpr double kWayLifetime = 5.0;
// A walk's end counts as on the spot when it is this far inside the footprint's edge or less
// outside it: the character's body reaches over the edge.
constexpr float kReachMargin = 0.2f;

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

SpotWays::SpotWays(World& world, GameObject* character) : world_(&world), character_(character) {
  if (character)
    if (const auto* body = character->getComponent<CapsuleCollider>()) bodyRadius_ = body->radius;
}

glm::vec3 SpotWays::characterPosition() const { return character_ ? character_->position() : glm::vec3(0); }

bool SpotWays::standsOn(const Spot& spot) const {
  return spot.usable() && spot.covers(characterPosition(), bodyRadius_);
}

SpotWays::CachedWay* SpotWays::cachedWay(const Spot& spot) {
  auto it =
      std::find_if(ways_.begin(), ways_.end(), [&](const CachedWay& w) { return w.volume == spot.volume(); });
  return it == ways_.end() ? nullptr : &*it;
}

std::optional<glm::vec3> SpotWays::walkTarget(const Spot& spot) {
  if (!spot.usable() || !world_ || !character_) return std::nullopt;
  const double now = world_->time().time;
  CachedWay* cached = cachedWay(spot);
  if (cached && now < cached->validUntil) return cached->target;

  std::optional<glm::vec3> target;
  const glm::vec3 to = spot.standPoint();
  NavService* nav = world_->service<NavService>();
  if (!nav || !nav->hasMesh()) {
    target = to;  // no mesh: the stick walks straight there
  } else if (const std::vector<glm::vec3> way = nav->findPath(characterPosition(), to); !way.empty()) {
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

void SpotWays::markUnreachable(const Spot& spot, double seconds) {
  if (!world_) return;
  const CachedWay blocked{spot.volume(), world_->time().time + seconds, std::nullopt};
  if (CachedWay* cached = cachedWay(spot))
    *cached = blocked;
  else
    ways_.push_back(blocked);
}

std::optional<glm::vec3> SpotWays::stepOffPoint(const Spot& spot) const {
  if (!world_) return std::nullopt;
  const glm::vec3 from = characterPosition();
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
