// The navigation service: builds the mesh from the world's content, keeps the crowd in step with
// the agent and obstacle components, and answers the walking queries.
// Depends on engine_core and the private Detour wrappers (nav_mesh.h, nav_crowd.h).
#include "engine/nav/nav_service.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nearest_points.h"
#include "engine/world/world.h"

namespace tw {
namespace {

// How far from an object the mesh is searched to put it on: a little slack for objects placed by
// hand just above or beside the floor.
constexpr glm::vec3 kPlaceExtents{1.0f, 2.0f, 1.0f};
// Destinations are often marker points inside a station's blocker; the nearest walkable point
// around it is where an agent can go.
constexpr glm::vec3 kTargetExtents{4.0f, 4.0f, 4.0f};
// Finding again a point that is already on the mesh.
constexpr glm::vec3 kOnMeshExtents{0.25f, 1.0f, 0.25f};
// The crowd is stepped at most this long at a time, so a long frame does not tunnel agents.
constexpr float kMaxStep = 1.0f / 20.0f;
// An object further than this from where the service put it was moved by game code.
constexpr float kMovedDistance = 1e-3f;
// Within this walking distance of its destination an agent stops dodging and heads straight in.
constexpr float kFinalApproach = 1.5f;
// Below this speed an agent keeps its facing instead of turning toward jitter.
constexpr float kTurnMinSpeed = 0.05f;

CrowdMember memberOf(const NavMeshAgent& a, float maxSpeed, bool avoidance) {
  CrowdMember m;
  m.avoidance = avoidance;
  m.radius = a.radius;
  m.height = a.height;
  m.maxSpeed = maxSpeed;
  m.maxAcceleration = a.acceleration;
  // Priority 50 gives the usual weight of 2; important agents (low values) push through.
  m.separationWeight = 0.5f + 3.0f * static_cast<float>(std::clamp(a.avoidancePriority, 0, 99)) / 99.0f;
  return m;
}

CrowdMember memberOf(const NavMeshObstacle& o) {
  CrowdMember m;
  m.radius = o.radius;
  m.height = o.height;
  return m;
}

template <class T>
void eraseRef(std::vector<Ref<T>>& list, const T* item) {
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return !r || r.get() == item; }),
             list.end());
}

}  // namespace

NavService::NavService()
    : cache_(std::make_unique<NavMeshCache>(NavMeshCache::defaultDir())),
      targets_(std::make_unique<NearestPoints>(kTargetExtents)) {}
NavService::~NavService() = default;

// --- Mesh -----------------------------------------------------------------------------------

void NavService::contentChanged(World& world) {
  world_ = &world;
  dirty_ = true;
}

void NavService::onSceneLoaded(World& world) {
  world_ = &world;
  buildNow();
}

bool NavService::rebuild() {
  buildNow();
  return mesh_ != nullptr;
}

bool NavService::ensureMesh() {
  if (dirty_) buildNow();
  return mesh_ != nullptr;
}

bool NavService::hasMesh() { return ensureMesh(); }

int NavService::polygonCount() { return ensureMesh() ? mesh_->polygonCount() : 0; }

void NavService::setBuildSettings(const NavBuildSettings& settings) {
  settings_ = settings;
  dirty_ = true;
}

void NavService::setMeshCacheDir(const std::filesystem::path& dir) {
  cache_ = std::make_unique<NavMeshCache>(dir);
}
const std::filesystem::path& NavService::meshCacheDir() const { return cache_->dir(); }

NavService::MeshSource NavService::meshSource() {
  ensureMesh();
  return source_;
}

std::unique_ptr<NavMesh> NavService::loadOrBuild(const std::vector<NavBox>& surfaces,
                                                 const std::vector<NavBox>& blockers) {
  source_ = MeshSource::None;
  if (surfaces.empty()) return nullptr;
  const std::uint64_t key = NavMesh::key(surfaces, blockers, settings_);
  if (auto baked = cache_->load(key)) {
    if (auto mesh = NavMesh::fromData(*baked)) {
      source_ = MeshSource::Cache;
      return mesh;
    }
  }
  const std::vector<unsigned char> data = NavMesh::buildData(surfaces, blockers, settings_);
  auto mesh = NavMesh::fromData(data);
  if (!mesh) return nullptr;
  cache_->store(key, data);
  source_ = MeshSource::Built;
  return mesh;
}

void NavService::buildNow() {
  dirty_ = false;
  for (auto& a : agents_)
    if (a) a->slot_ = -1;
  for (auto& o : obstacles_)
    if (o) o->slot_ = -1;
  occupied_ = 0;
  crowd_.reset();
  mesh_.reset();
  targets_->forget();
  source_ = MeshSource::None;
  if (!world_) return;

  std::vector<NavBox> surfaces, blockers;
  for (const NavSurface* s : world_->findObjectsOfType<NavSurface>())
    if (s->enabled()) surfaces.push_back({s->gameObject().localToWorld(), s->size});
  for (const NavBlocker* b : world_->findObjectsOfType<NavBlocker>())
    if (b->enabled()) blockers.push_back({b->gameObject().localToWorld(), b->size});
  mesh_ = loadOrBuild(surfaces, blockers);
  if (!mesh_) return;
  crowd_ = std::make_unique<NavCrowd>(*mesh_, capacity_, quality_);

  for (auto& a : agents_) {
    if (!a || !a->hasDestination_) continue;
    // The old destination may now be blocked: go to what is walkable nearest to it.
    if (auto at = mesh_->nearest(a->destination_, kTargetExtents))
      a->destination_ = at->position;
    else
      a->hasDestination_ = false;
  }
  for (auto& a : agents_)
    if (a) joinAgent(*a);
  for (auto& o : obstacles_)
    if (o) joinObstacle(*o);
}

void NavService::setCrowdQuality(const NavCrowdQuality& quality) {
  quality_ = quality;
  if (crowd_) crowd_->setQuality(quality);
}

// --- Crowd membership ----------------------------------------------------------------------------

int NavService::addToCrowd(const NavPoint& at, const CrowdMember& member, bool pinned) {
  if (occupied_ >= crowd_->capacity()) growCrowd();
  const int slot = crowd_->add(at, member, pinned);
  if (slot >= 0) ++occupied_;
  return slot;
}

void NavService::growCrowd() {
  capacity_ = std::max(capacity_, crowd_->capacity()) * 2;
  auto grown = std::make_unique<NavCrowd>(*mesh_, capacity_, quality_);
  // Everybody moves over as they are: walkers keep their stride and their path.
  for (auto& a : agents_) {
    if (!a || a->slot_ < 0) continue;
    const int slot =
        grown->add(crowd_->standing(a->slot_), memberOf(*a, a->applied_.speed, a->applied_.avoidance), false);
    if (slot >= 0) grown->carryOver(*crowd_, a->slot_, slot);
    a->slot_ = slot;
  }
  for (auto& o : obstacles_) {
    if (!o || o->slot_ < 0) continue;
    o->slot_ = grown->add(crowd_->standing(o->slot_), memberOf(*o), true);
  }
  crowd_ = std::move(grown);
  occupied_ = 0;
  for (auto& a : agents_) occupied_ += a && a->slot_ >= 0 ? 1 : 0;
  for (auto& o : obstacles_) occupied_ += o && o->slot_ >= 0 ? 1 : 0;
}

bool NavService::isHeld(const NavMeshAgent& agent) const {
  const NavMeshObstacle* o = agent.gameObject().getComponent<NavMeshObstacle>();
  return o && o->isActiveAndEnabled();
}

void NavService::joinAgent(NavMeshAgent& agent) {
  agent.held_ = isHeld(agent);
  if (!mesh_ || agent.slot_ >= 0 || agent.held_ || !agent.isActiveAndEnabled()) return;
  GameObject& object = agent.gameObject();
  const auto at = mesh_->nearest(object.position(), kPlaceExtents);
  if (!at) return;  // off the mesh: tried again every frame
  agent.slot_ = addToCrowd(*at, memberOf(agent, agent.speed, true), false);
  if (agent.slot_ < 0) return;
  agent.applied_ = {agent.speed,  agent.acceleration,      agent.radius,
                    agent.height, agent.avoidancePriority, true};
  object.setPosition(at->position);
  agent.lastPosition_ = object.position();
  requestMove(agent);
}

void NavService::leaveAgent(NavMeshAgent& agent) {
  if (agent.slot_ < 0 || !crowd_) {
    agent.slot_ = -1;
    return;
  }
  crowd_->remove(agent.slot_);
  --occupied_;
  agent.slot_ = -1;
}

void NavService::joinObstacle(NavMeshObstacle& obstacle) {
  if (!mesh_ || obstacle.slot_ >= 0 || !obstacle.isActiveAndEnabled()) return;
  const glm::vec3 p = obstacle.gameObject().position();
  const auto at = mesh_->nearest(p, kPlaceExtents);
  if (!at) return;
  obstacle.slot_ = addToCrowd(*at, memberOf(obstacle), true);
  obstacle.appliedRadius_ = obstacle.radius;
  obstacle.appliedHeight_ = obstacle.height;
  obstacle.lastPosition_ = p;
}

void NavService::leaveObstacle(NavMeshObstacle& obstacle) {
  if (obstacle.slot_ >= 0 && crowd_) {
    crowd_->remove(obstacle.slot_);
    --occupied_;
  }
  obstacle.slot_ = -1;
}

void NavService::refreshHold(NavMeshAgent& agent) {
  if (agent.service_ != this) return;
  agent.held_ = isHeld(agent);
  if (agent.held_)
    leaveAgent(agent);
  else if (!dirty_)
    joinAgent(agent);
}

void NavService::requestMove(NavMeshAgent& agent) {
  if (agent.slot_ < 0 || !agent.hasDestination_ || agent.arrived_ || agent.stopped_) return;
  const auto at = mesh_->nearest(agent.destination_, kOnMeshExtents);
  if (!at || !crowd_->requestTarget(agent.slot_, *at)) agent.hasDestination_ = false;
}

// --- Called by the components ------------------------------------------------------------------

void NavService::addAgent(NavMeshAgent& agent) {
  world_ = &agent.world();
  agent.service_ = this;
  agents_.emplace_back(&agent);
  agent.held_ = isHeld(agent);
  // While content is still changing (a scene waking up), the agent joins at the build.
  if (!dirty_) joinAgent(agent);
}

void NavService::removeAgent(NavMeshAgent& agent) {
  leaveAgent(agent);
  eraseRef(agents_, &agent);
  agent.service_ = nullptr;
  agent.held_ = false;
  agent.hasDestination_ = false;
  agent.arrived_ = false;
}

void NavService::addObstacle(NavMeshObstacle& obstacle) {
  world_ = &obstacle.world();
  obstacle.service_ = this;
  obstacles_.emplace_back(&obstacle);
  if (!dirty_) joinObstacle(obstacle);
  if (auto* agent = obstacle.gameObject().getComponent<NavMeshAgent>()) refreshHold(*agent);
}

void NavService::removeObstacle(NavMeshObstacle& obstacle) {
  leaveObstacle(obstacle);
  eraseRef(obstacles_, &obstacle);
  obstacle.service_ = nullptr;
  if (auto* agent = obstacle.gameObject().getComponent<NavMeshAgent>()) refreshHold(*agent);
}

bool NavService::walkingTo(const NavMeshAgent& agent) const {
  if (agent.slot_ < 0 || !agent.hasDestination_ || agent.arrived_ || agent.stopped_) return false;
  const CrowdTarget t = crowd_->target(agent.slot_);
  return t == CrowdTarget::Valid || t == CrowdTarget::Pending;
}

bool NavService::setDestination(NavMeshAgent& agent, glm::vec3 target) {
  if (!ensureMesh()) return false;
  if (quality_.keepWalkToSameDestination && target == agent.requested_ && walkingTo(agent)) return true;
  if (agent.slot_ < 0 && !agent.held_) joinAgent(agent);
  if (agent.slot_ < 0 && !agent.held_) return false;  // its object is not on the mesh
  const auto at = targets_->find(*mesh_, target);
  if (!at) return false;
  agent.destination_ = at->position;
  agent.requested_ = target;
  agent.hasDestination_ = true;
  agent.arrived_ = false;
  requestMove(agent);
  return true;
}

void NavService::stop(NavMeshAgent& agent) {
  if (agent.slot_ >= 0) crowd_->halt(agent.slot_);
}

void NavService::resume(NavMeshAgent& agent) {
  // stop() let go of the crowd's target, so one still walking was never stopped.
  if (quality_.keepWalkToSameDestination && walkingTo(agent)) return;
  requestMove(agent);
}

bool NavService::warp(NavMeshAgent& agent, glm::vec3 position) {
  if (!ensureMesh()) return false;
  const auto at = mesh_->nearest(position, kPlaceExtents);
  if (!at) return false;
  GameObject& object = agent.gameObject();
  object.setPosition(at->position);
  agent.lastPosition_ = object.position();
  if (agent.slot_ >= 0) {
    leaveAgent(agent);
    joinAgent(agent);
  }
  return true;
}

float NavService::remainingDistance(const NavMeshAgent& agent) {
  if (!agent.hasDestination_) return 0;
  if (!ensureMesh()) return std::numeric_limits<float>::infinity();
  if (agent.slot_ >= 0 && !agent.arrived_ && !agent.stopped_ &&
      crowd_->target(agent.slot_) == CrowdTarget::Valid)
    return crowd_->corridorDistance(agent.slot_);
  // Standing still or still planning: measure the walk from where it stands.
  const glm::vec3 here = agent.slot_ >= 0 ? crowd_->position(agent.slot_) : agent.gameObject().position();
  const auto from = mesh_->nearest(here, kPlaceExtents);
  const auto to = mesh_->nearest(agent.destination_, kOnMeshExtents);
  if (!from || !to) return std::numeric_limits<float>::infinity();
  bool complete = false;
  const auto corridor = mesh_->findCorridor(*from, *to, complete);
  const auto corners =
      mesh_->straightPath(from->position, to->position, corridor.data(), static_cast<int>(corridor.size()));
  if (corners.empty()) return std::numeric_limits<float>::infinity();
  return NavMesh::length(corners);
}

bool NavService::hasPath(const NavMeshAgent& agent) const {
  if (!agent.hasDestination_ || agent.arrived_) return false;
  return agent.slot_ < 0 || crowd_->target(agent.slot_) != CrowdTarget::Failed;
}

glm::vec3 NavService::velocity(const NavMeshAgent& agent) const {
  return agent.slot_ >= 0 ? crowd_->velocity(agent.slot_) : glm::vec3(0.0f);
}

// --- The frame ---------------------------------------------------------------------------------

void NavService::onAfterUpdate(World& world) {
  world_ = &world;
  if (dirty_) buildNow();
  if (!crowd_) return;
  const float dt = static_cast<float>(world.deltaTime());
  if (dt <= 0) return;  // time scale 0: everyone freezes where they are
  // A crowd stepped less often than every frame: the walkers coast along their velocity until the
  // gathered time is due (half a frame early, so that an interval of two frames is two frames).
  sinceStep_ += dt;
  if (sinceStep_ < quality_.stepInterval - 0.5f * dt) {
    coast(dt);
    return;
  }
  const float span = sinceStep_;
  sinceStep_ = 0;
  syncBeforeStep();
  // A crowd that asked to be stepped less often takes its gathered time in one piece: cut into
  // pieces of kMaxStep it would cost as much as stepping every frame or two. The gathered time
  // can be up to half a frame longer than the interval (and a little more from rounding), so a
  // piece may be a quarter longer than that.
  const float longest =
      quality_.stepInterval > 0 ? std::max(kMaxStep, 1.25f * quality_.stepInterval) : kMaxStep;
  const int steps = std::max(1, static_cast<int>(std::ceil(span / longest)));
  for (int i = 0; i < steps; ++i) crowd_->update(span / static_cast<float>(steps));
  syncAfterStep(span);
}

void NavService::coast(float dt) {
  for (auto& ref : agents_) {
    NavMeshAgent* a = ref.get();
    if (!a || a->slot_ < 0 || a->lastPosition_ != a->gameObject().position()) continue;
    a->gameObject().setPosition(a->lastPosition_ + crowd_->velocity(a->slot_) * dt);
    a->lastPosition_ = a->gameObject().position();
  }
}

void NavService::syncBeforeStep() {
  // Joining and leaving below never runs game code, so the lists stay as they are.
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent* a = agents_[i].get();
    if (!a) continue;
    if (a->slot_ < 0) {
      if (!a->held_) joinAgent(*a);
      continue;
    }
    if (glm::distance(a->gameObject().position(), a->lastPosition_) > kMovedDistance) {
      // Game code moved the object: the agent goes on from there.
      leaveAgent(*a);
      joinAgent(*a);
      if (a->slot_ < 0) continue;
    }
    const NavMeshAgent::Applied now = approach(*a);
    if (!(now == a->applied_)) {
      crowd_->setMember(a->slot_, memberOf(*a, now.speed, now.avoidance));
      a->applied_ = now;
    }
  }
  for (std::size_t i = 0; i < obstacles_.size(); ++i) {
    NavMeshObstacle* o = obstacles_[i].get();
    if (!o) continue;
    if (o->slot_ < 0) {
      joinObstacle(*o);
      continue;
    }
    const glm::vec3 p = o->gameObject().position();
    if (glm::distance(p, o->lastPosition_) > kMovedDistance) {
      if (auto at = mesh_->nearest(p, kPlaceExtents)) {
        crowd_->pin(o->slot_, *at);
        o->lastPosition_ = p;
      } else {
        leaveObstacle(*o);
      }
    }
    if (o->slot_ >= 0 && (o->radius != o->appliedRadius_ || o->height != o->appliedHeight_)) {
      crowd_->setMember(o->slot_, memberOf(*o));
      o->appliedRadius_ = o->radius;
      o->appliedHeight_ = o->height;
    }
  }
}

void NavService::syncAfterStep(float dt) {
  for (auto& ref : agents_) {
    NavMeshAgent* a = ref.get();
    if (!a || a->slot_ < 0) continue;
    GameObject& object = a->gameObject();
    object.setPosition(crowd_->position(a->slot_));
    a->lastPosition_ = object.position();

    const glm::vec3 v = crowd_->velocity(a->slot_);
    if (glm::length(glm::vec2(v.x, v.z)) > kTurnMinSpeed) {
      const glm::vec3 f = object.forward();
      const float current = std::atan2(f.x, f.z);
      const float wanted = std::atan2(v.x, v.z);
      const float turn = std::remainder(wanted - current, 2.0f * glm::pi<float>());
      const float maxTurn = glm::radians(std::max(a->angularSpeed, 0.0f)) * dt;
      const float yaw = current + std::clamp(turn, -maxTurn, maxTurn);
      object.setRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
    }
    checkArrival(*a);
  }
}

NavMeshAgent::Applied NavService::approach(const NavMeshAgent& a) const {
  NavMeshAgent::Applied m{
      std::max(a.speed, 0.0f), a.acceleration, a.radius, a.height, a.avoidancePriority, true};
  if (!a.hasDestination_ || a.arrived_ || a.stopped_) return m;
  if (crowd_->target(a.slot_) != CrowdTarget::Valid) return m;
  bool reachesEnd = false;
  const float toEnd = crowd_->cornerDistance(a.slot_, reachesEnd);
  if (!reachesEnd) return m;
  // Detour's avoidance weighs every neighbour within its time horizon, also one standing beyond
  // the destination, and can slow an agent to a halt short of it. The last stretch goes straight;
  // collisions are still resolved.
  if (toEnd <= kFinalApproach) m.avoidance = false;
  // Slow down at the agent's own acceleration so that it comes to rest at the stopping distance
  // instead of coasting past it after arriving.
  if (a.acceleration > 0) {
    const float left = std::max(toEnd - std::max(a.stoppingDistance, 0.0f), 0.0f);
    m.speed = std::min(m.speed, std::sqrt(2.0f * a.acceleration * left));
  }
  return m;
}

void NavService::checkArrival(NavMeshAgent& a) {
  if (!a.hasDestination_ || a.arrived_ || a.stopped_) return;
  if (crowd_->target(a.slot_) != CrowdTarget::Valid) return;
  const float limit = std::max(a.stoppingDistance, 0.0f) + NavMeshAgent::kArrivalTolerance;
  bool reachesEnd = false;
  float left = crowd_->cornerDistance(a.slot_, reachesEnd);
  if (!reachesEnd) {
    // The corners in view already add up to more than the limit: the rest can only add.
    if (left > limit) return;
    left = crowd_->corridorDistance(a.slot_);
  }
  if (left > limit) return;
  a.arrived_ = true;
  crowd_->clearTarget(a.slot_);
}

// --- Queries -----------------------------------------------------------------------------------

std::optional<glm::vec3> NavService::samplePosition(glm::vec3 position, float maxDistance) {
  if (!ensureMesh() || !(maxDistance >= 0)) return std::nullopt;
  const auto at = mesh_->nearest(position, glm::vec3(maxDistance));
  if (!at || glm::distance(at->position, position) > maxDistance) return std::nullopt;
  return at->position;
}

glm::vec3 NavService::moveAlongSurface(glm::vec3 from, glm::vec3 desiredTo) {
  if (!ensureMesh()) return desiredTo;
  const auto start = mesh_->nearest(from, kPlaceExtents);
  if (!start) return desiredTo;
  return mesh_->moveAlongSurface(*start, desiredTo);
}

std::vector<glm::vec3> NavService::findPath(glm::vec3 from, glm::vec3 to) {
  if (!ensureMesh()) return {};
  const auto start = mesh_->nearest(from, kPlaceExtents);
  const auto end = targets_->find(*mesh_, to);
  if (!start || !end) return {};
  bool complete = false;
  const auto corridor = mesh_->findCorridor(*start, *end, complete);
  if (!complete) return {};
  return mesh_->straightPath(start->position, end->position, corridor.data(),
                             static_cast<int>(corridor.size()));
}

}  // namespace tw
