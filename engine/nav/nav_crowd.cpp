// Detour's crowd with pinned members. Depends on DetourCrowd.
#include "engine/nav/nav_crowd.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tw {
namespace {

// Detour's collision resolution: four passes, each moving a member by at most this share of the
// overlap with a neighbour, and a nudge of this share of its velocity when two sit dead centre.
constexpr int kCollisionPasses = 4;
constexpr float kCollisionShare = 0.35f;
constexpr float kDeadCentreShare = 0.01f;
// Slack on the reach a member may cover in one step, so that rounding never lets one slip in.
constexpr float kReachSlack = 0.05f;
// Above this many pairs to weigh, nobody sits out: the check would cost more than it saves.
constexpr int kMostSitOutPairs = 4096;
// A walker with this many neighbours or more within its query range is in a throng.
constexpr int kDenseNeighbours = 2;
// A walker in a throng weighs what lies within the second nearest neighbour and one radius
// beyond it, but never less than this many radii.
constexpr float kDenseMinRadii = 4.0f;
// Avoidance settings slot of walkers on the dense crowd's budget.
constexpr unsigned char kDenseAvoidance = 1;

constexpr unsigned char kWalkerFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                       DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

dtCrowdAgentParams paramsOf(const CrowdMember& m, bool pinned, const NavCrowdQuality& q) {
  dtCrowdAgentParams p{};
  p.radius = std::clamp(m.radius, 0.05f, NavCrowd::kMaxRadius);
  p.height = std::max(m.height, 0.1f);
  p.maxAcceleration = pinned ? 0.0f : std::max(m.maxAcceleration, 0.0f);
  p.maxSpeed = pinned ? 0.0f : std::max(m.maxSpeed, 0.0f);
  p.collisionQueryRange = p.radius * q.collisionQueryRadii;
  p.pathOptimizationRange = p.radius * q.pathOptimizationRadii;
  p.separationWeight = pinned ? 0.0f : std::max(m.separationWeight, 0.0f);
  p.updateFlags = pinned        ? 0
                  : m.avoidance ? kWalkerFlags
                                : kWalkerFlags & ~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION);
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

void zeroMotion(dtCrowdAgent& ag) {
  dtVset(ag.vel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
  dtVset(ag.dvel, 0, 0, 0);
  ag.desiredSpeed = 0;
}

}  // namespace

NavCrowd::NavCrowd(NavMesh& mesh, int capacity, const NavCrowdQuality& quality)
    : mesh_(mesh), capacity_(std::max(capacity, 1)) {
  crowd_ = dtAllocCrowd();
  crowd_->init(capacity_, kMaxRadius, &mesh_.detour());
  pinned_.assign(capacity_, 0);
  pinnedAt_.assign(capacity_, NavPoint{});
  setQuality(quality);
}

void NavCrowd::setQuality(const NavCrowdQuality& quality) {
  quality_ = quality;
  dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
  // Adaptive sampling; the default quality is medium-high: enough to pass each other in corridors
  // at a fraction of Detour's own default cost.
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs =
      static_cast<unsigned char>(std::clamp(quality.avoidanceDivisions, 1, DT_MAX_PATTERN_DIVS));
  avoid.adaptiveRings =
      static_cast<unsigned char>(std::clamp(quality.avoidanceRings, 1, DT_MAX_PATTERN_RINGS));
  avoid.adaptiveDepth = static_cast<unsigned char>(std::clamp(quality.avoidanceDepth, 1, 8));
  crowd_->setObstacleAvoidanceParams(0, &avoid);
  // In a throng the neighbours are what the walker steers by, and they change every step:
  // refining the best sample buys little there.
  avoid.adaptiveDepth = 1;
  crowd_->setObstacleAvoidanceParams(kDenseAvoidance, &avoid);
  for (int i = 0; i < capacity_; ++i) {
    dtCrowdAgent& ag = *crowd_->getEditableAgent(i);
    if (!ag.active) continue;
    dtCrowdAgentParams p = ag.params;
    p.collisionQueryRange = p.radius * quality.collisionQueryRadii;
    p.pathOptimizationRange = p.radius * quality.pathOptimizationRadii;
    crowd_->updateAgentParameters(i, &p);
  }
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

int NavCrowd::add(const NavPoint& at, const CrowdMember& member, bool pinned) {
  const dtCrowdAgentParams params = paramsOf(member, pinned, quality_);
  const int slot = crowd_->addAgent(asFloats(at.position), &params);
  if (slot < 0) return -1;
  pinned_[slot] = pinned;
  pinnedAt_[slot] = at;
  if (pinned) pin(slot, at);
  return slot;
}

void NavCrowd::remove(int slot) {
  crowd_->removeAgent(slot);
  pinned_[slot] = 0;
}

void NavCrowd::setMember(int slot, const CrowdMember& member) {
  const dtCrowdAgentParams params = paramsOf(member, pinned_[slot], quality_);
  crowd_->updateAgentParameters(slot, &params);
}

bool NavCrowd::requestTarget(int slot, const NavPoint& target) {
  return crowd_->requestMoveTarget(slot, target.ref, asFloats(target.position));
}

void NavCrowd::clearTarget(int slot) {
  crowd_->resetMoveTarget(slot);
  // A member without a target keeps its last desired speed, which lets the avoidance pick sideways
  // dodges for it; a member that has let go should only slow down.
  crowd_->getEditableAgent(slot)->desiredSpeed = 0;
}

void NavCrowd::halt(int slot) {
  crowd_->resetMoveTarget(slot);
  zeroMotion(*crowd_->getEditableAgent(slot));
}

void NavCrowd::pin(int slot, const NavPoint& at) {
  pinnedAt_[slot] = at;
  dtCrowdAgent& ag = *crowd_->getEditableAgent(slot);
  ag.corridor.reset(at.ref, asFloats(at.position));
  dtVcopy(ag.npos, asFloats(at.position));
  zeroMotion(ag);
  if (at.ref) ag.state = DT_CROWDAGENT_STATE_WALKING;
}

NavPoint NavCrowd::standing(int slot) const {
  if (pinned_[slot]) return pinnedAt_[slot];
  const dtCrowdAgent& ag = *crowd_->getEditableAgent(slot);
  return {ag.corridor.getFirstPoly(), {ag.npos[0], ag.npos[1], ag.npos[2]}};
}

void NavCrowd::carryOver(const NavCrowd& from, int fromSlot, int slot) {
  if (pinned_[slot]) return;  // placed where it is pinned when added
  const dtCrowdAgent& src = *from.crowd_->getEditableAgent(fromSlot);
  dtCrowdAgent& dst = *crowd_->getEditableAgent(slot);
  dst.corridor.reset(src.corridor.getFirstPoly(), src.npos);
  dst.corridor.setCorridor(src.corridor.getTarget(), src.corridor.getPath(), src.corridor.getPathCount());
  dtVcopy(dst.npos, src.npos);
  dtVcopy(dst.vel, src.vel);
  dtVcopy(dst.dvel, src.dvel);
  dtVcopy(dst.nvel, src.nvel);
  dst.desiredSpeed = src.desiredSpeed;
  dst.state = src.state;
  dst.partial = src.partial;
  dst.topologyOptTime = src.topologyOptTime;
  dst.ncorners = src.ncorners;
  std::copy(std::begin(src.cornerVerts), std::end(src.cornerVerts), std::begin(dst.cornerVerts));
  std::copy(std::begin(src.cornerFlags), std::end(src.cornerFlags), std::begin(dst.cornerFlags));
  std::copy(std::begin(src.cornerPolys), std::end(src.cornerPolys), std::begin(dst.cornerPolys));
  // Neighbours are slots of the old crowd; the boundary is found again at the first step.
  dst.nneis = 0;
  switch (src.targetState) {
    case DT_CROWDAGENT_TARGET_VALID:
    case DT_CROWDAGENT_TARGET_FAILED:
      dst.targetState = src.targetState;
      dst.targetRef = src.targetRef;
      dtVcopy(dst.targetPos, src.targetPos);
      dst.targetReplan = src.targetReplan;
      dst.targetReplanTime = src.targetReplanTime;
      break;
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
      // Its request sat in the old crowd's path queue: ask this one.
      crowd_->requestMoveTarget(slot, src.targetRef, src.targetPos);
      break;
    case DT_CROWDAGENT_TARGET_VELOCITY:
      crowd_->requestMoveVelocity(slot, src.targetPos);
      break;
    default:
      break;
  }
}

void NavCrowd::restorePinned() {
  for (int i = 0; i < capacity_; ++i)
    if (pinned_[i] && crowd_->getAgent(i)->active) pin(i, pinnedAt_[i]);
}

void NavCrowd::pushOutOfPinned() {
  for (int i = 0; i < capacity_; ++i) {
    dtCrowdAgent& ag = *crowd_->getEditableAgent(i);
    if (!ag.active || pinned_[i] || ag.state != DT_CROWDAGENT_STATE_WALKING) continue;
    for (int k = 0; k < ag.nneis; ++k) {
      const int j = ag.neis[k].idx;
      if (!pinned_[j]) continue;
      const dtCrowdAgent& other = *crowd_->getAgent(j);
      const float minDist = ag.params.radius + other.params.radius;
      float dx = ag.npos[0] - other.npos[0];
      float dz = ag.npos[2] - other.npos[2];
      float dist = std::sqrt(dx * dx + dz * dz);
      if (dist >= minDist) continue;
      if (dist < 1e-4f) {
        // Dead centre: leave the way it came, or along +x when it was not moving.
        const float v = std::sqrt(ag.vel[0] * ag.vel[0] + ag.vel[2] * ag.vel[2]);
        dx = v > 1e-4f ? -ag.vel[0] : 1.0f;
        dz = v > 1e-4f ? -ag.vel[2] : 0.0f;
        dist = v > 1e-4f ? v : 1.0f;
      }
      const float out[3] = {other.npos[0] + dx / dist * minDist, ag.npos[1],
                            other.npos[2] + dz / dist * minDist};
      ag.corridor.movePosition(out, &mesh_.query(), &mesh_.filter());
      dtVcopy(ag.npos, ag.corridor.getPos());
    }
  }
}

void NavCrowd::budgetDenseCrowd() {
  int walkers = 0;
  for (int i = 0; i < capacity_; ++i)
    if (!pinned_[i] && crowd_->getAgent(i)->active) ++walkers;
  const bool dense = walkers >= quality_.denseCrowdFrom;
  if (!dense && budgeted_ == 0) return;
  budgeted_ = 0;
  for (int i = 0; i < capacity_; ++i) {
    dtCrowdAgent& ag = *crowd_->getEditableAgent(i);
    if (!ag.active || pinned_[i]) continue;
    const float full = ag.params.radius * quality_.collisionQueryRadii;
    float range = full;
    unsigned char type = 0;
    if (dense && (ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) && ag.nneis >= kDenseNeighbours) {
      // Detour keeps the squared distances of the last step's neighbours, nearest first.
      const float second = std::sqrt(ag.neis[kDenseNeighbours - 1].dist);
      range = std::min(full, std::max(second + ag.params.radius, kDenseMinRadii * ag.params.radius));
      type = kDenseAvoidance;
      ++budgeted_;
    }
    if (range == ag.params.collisionQueryRange && type == ag.params.obstacleAvoidanceType) continue;
    dtCrowdAgentParams p = ag.params;
    p.collisionQueryRange = range;
    p.obstacleAvoidanceType = type;
    crowd_->updateAgentParameters(i, &p);
  }
}

void NavCrowd::sitOutUntouchable(float dt) {
  satOutSlots_.clear();
  active_.resize(capacity_);
  const int n = crowd_->getActiveAgents(active_.data(), capacity_);
  dtCrowdAgent* first = crowd_->getEditableAgent(0);
  bodies_.clear();
  int pinnedCount = 0;
  float largest = 0;
  for (int k = 0; k < n; ++k) {
    const dtCrowdAgent& ag = *active_[k];
    const int slot = static_cast<int>(&ag - first);
    const bool walking = ag.state == DT_CROWDAGENT_STATE_WALKING;
    bodies_.push_back({ag.npos[0], ag.npos[2], ag.params.radius, 0.0f, slot, pinned_[slot] != 0,
                       walking && !pinned_[slot], walking});
    pinnedCount += pinned_[slot] ? 1 : 0;
    largest = std::max(largest, ag.params.radius);
  }
  if (!sitOut_ || pinnedCount == 0 || pinnedCount * n > kMostSitOutPairs) return;
  // How far each member can come towards another during the step: walkers by their velocity
  // (which grows by at most their acceleration) and every moving member by the collision passes.
  for (int k = 0; k < n; ++k) {
    Body& b = bodies_[k];
    if (!b.walking) continue;
    const dtCrowdAgent& ag = *active_[k];
    const float push = kCollisionShare * (b.radius + largest);
    if (b.pinned) {
      b.reach = kCollisionPasses * push;
      continue;
    }
    const float speed = dtVlen(ag.vel) + ag.params.maxAcceleration * dt;
    const float nudge = kDeadCentreShare * std::max(dtVlen(ag.dvel), ag.params.maxSpeed);
    b.reach = speed * dt + kCollisionPasses * (push + nudge);
  }
  // A pinned member moves in a step only when something overlaps it: one that starts clear of
  // everything and that no moving member can reach stays put. Those that may move are found
  // from the walkers outwards, since a pushed pinned member can push the next.
  for (bool grew = true; grew;) {
    grew = false;
    for (Body& p : bodies_) {
      if (!p.pinned || p.moving || !p.walking) continue;
      for (const Body& m : bodies_) {
        if (&m == &p) continue;
        const float near = p.radius + m.radius + (m.moving ? m.reach : 0.0f) + kReachSlack;
        const float dx = p.x - m.x, dz = p.z - m.z;
        if (dx * dx + dz * dz > near * near) continue;
        p.moving = true;
        grew = true;
        break;
      }
    }
  }
  for (const Body& b : bodies_)
    if (b.pinned && b.walking && !b.moving) satOutSlots_.push_back(b.slot);
  // Only walking members take part in a step; the others are still seen where they stand.
  for (int slot : satOutSlots_) crowd_->getEditableAgent(slot)->state = DT_CROWDAGENT_STATE_INVALID;
  satOut_ = static_cast<int>(satOutSlots_.size());
}

void NavCrowd::standUpSatOut() {
  for (int slot : satOutSlots_) crowd_->getEditableAgent(slot)->state = DT_CROWDAGENT_STATE_WALKING;
  satOutSlots_.clear();
}

void NavCrowd::update(float dt) {
  if (dt <= 0) return;
  budgetDenseCrowd();
  restorePinned();
  satOut_ = 0;
  sitOutUntouchable(dt);
  crowd_->update(dt, nullptr);
  standUpSatOut();
  restorePinned();
  pushOutOfPinned();
}

glm::vec3 NavCrowd::position(int slot) const {
  const float* p = crowd_->getEditableAgent(slot)->npos;
  return {p[0], p[1], p[2]};
}

glm::vec3 NavCrowd::velocity(int slot) const {
  const float* v = crowd_->getEditableAgent(slot)->vel;
  return {v[0], v[1], v[2]};
}

CrowdTarget NavCrowd::target(int slot) const {
  switch (crowd_->getEditableAgent(slot)->targetState) {
    case DT_CROWDAGENT_TARGET_VALID:
      return CrowdTarget::Valid;
    case DT_CROWDAGENT_TARGET_FAILED:
      return CrowdTarget::Failed;
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
      return CrowdTarget::Pending;
    default:
      return CrowdTarget::None;
  }
}

float NavCrowd::cornerDistance(int slot, bool& reachesEnd) const {
  const dtCrowdAgent& ag = *crowd_->getEditableAgent(slot);
  if (ag.ncorners == 0) {
    reachesEnd = true;
    return dtVdist(ag.npos, ag.corridor.getTarget());
  }
  reachesEnd = (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
  float d = dtVdist(ag.npos, &ag.cornerVerts[0]);
  for (int i = 1; i < ag.ncorners; ++i) d += dtVdist(&ag.cornerVerts[(i - 1) * 3], &ag.cornerVerts[i * 3]);
  return d;
}

float NavCrowd::corridorDistance(int slot) const {
  const dtCrowdAgent& ag = *crowd_->getEditableAgent(slot);
  const glm::vec3 from(ag.npos[0], ag.npos[1], ag.npos[2]);
  const float* t = ag.corridor.getTarget();
  const auto corners =
      mesh_.straightPath(from, {t[0], t[1], t[2]}, ag.corridor.getPath(), ag.corridor.getPathCount());
  if (corners.empty()) return dtVdist(ag.npos, t);
  return NavMesh::length(corners);
}

}  // namespace tw
