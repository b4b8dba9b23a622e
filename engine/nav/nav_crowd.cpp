// Detour's crowd with pinned members. Depends on DetourCrowd.
#include "engine/nav/nav_crowd.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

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

void NavCrowd::update(float dt) {
  if (dt <= 0) return;
  restorePinned();
  crowd_->update(dt, nullptr);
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
