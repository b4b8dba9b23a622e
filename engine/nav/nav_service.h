// The navigation of one world: the nav mesh, the crowd of agents and obstacles, and the queries
// that keep the player's joystick movement on the walkable area.
//
// The mesh is built from every active NavSurface and NavBlocker: when a scene has loaded, when
// one of them is switched on or off (before the next query or agent move), and on rebuild().
// Agents move after the frame's Updates with the frame's scaled time; all of it is single-threaded
// and deterministic (same inputs, same positions). Recast and Detour stay behind this interface.
// Depends on engine_core.
#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/nav/nav_crowd_settings.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/world/lifetime.h"
#include "engine/world/world_service.h"

namespace tw {

class NavMesh;
class NavMeshCache;
class NavCrowd;
struct NavPoint;
struct NavBox;
struct CrowdMember;
class NavMeshAgent;
class NavMeshObstacle;
class NearestPoints;

struct NavBuildSettings {
  float agentRadius = 0.35f;  // the walkable area keeps this far from blockers and edges
  float agentHeight = 2.0f;   // less headroom than this under a blocker is not walkable
  float maxClimb = 0.4f;      // steps up to this high are walkable
  float maxSlopeDegrees = 45.0f;
  float cellSize = 0.15f;    // horizontal resolution of the build
  float cellHeight = 0.02f;  // vertical resolution; mesh heights are within about this of the floor
};

class NavService : public WorldService {
 public:
  NavService();
  ~NavService() override;
  NavService(const NavService&) = delete;
  NavService& operator=(const NavService&) = delete;

  void onAfterUpdate(World& world) override;
  void onSceneLoaded(World& world) override;

  // Builds the mesh again from the world's active surfaces and blockers now (after moving one,
  // or after building a world in code). Agents and obstacles stay where they stand and plan again.
  // True when there is a mesh afterwards.
  bool rebuild();
  bool hasMesh();
  int polygonCount();
  const NavBuildSettings& buildSettings() const { return settings_; }
  // Takes effect at the next build (which this schedules).
  void setBuildSettings(const NavBuildSettings& settings);

  // How carefully the walkers steer (a scene's NavCrowdSettings sets it); applies from the next
  // step on and stays through rebuilds.
  void setCrowdQuality(const NavCrowdQuality& quality);
  const NavCrowdQuality& crowdQuality() const { return quality_; }

  // Where built meshes are kept and looked up (NavMeshCache::defaultDir() unless set; empty: none).
  // A mesh whose floors, blockers and settings were built before is read back, not built.
  void setMeshCacheDir(const std::filesystem::path& dir);
  const std::filesystem::path& meshCacheDir() const;
  enum class MeshSource { None, Built, Cache };
  // Where the current mesh came from.
  MeshSource meshSource();

  // The mesh point nearest to `position`, if one lies within `maxDistance`.
  std::optional<glm::vec3> samplePosition(glm::vec3 position, float maxDistance);
  // Where a walker at `from` ends up when it tries to go to `desiredTo`: slid along walls and
  // blocker edges, at the mesh's height. Unchanged (`desiredTo`) when there is no mesh or `from` is
  // far from it.
  glm::vec3 moveAlongSurface(glm::vec3 from, glm::vec3 desiredTo);
  // The corners of the shortest walk from `from` to the mesh point nearest `to`, both ends
  // included; empty when either end is off the mesh or no walk leads there.
  std::vector<glm::vec3> findPath(glm::vec3 from, glm::vec3 to);

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;
  friend class NavSurface;
  friend class NavBlocker;

  // Called by the components.
  void contentChanged(World& world);
  void addAgent(NavMeshAgent& agent);
  void removeAgent(NavMeshAgent& agent);
  void addObstacle(NavMeshObstacle& obstacle);
  void removeObstacle(NavMeshObstacle& obstacle);
  bool setDestination(NavMeshAgent& agent, glm::vec3 target);
  void stop(NavMeshAgent& agent);
  void resume(NavMeshAgent& agent);
  bool warp(NavMeshAgent& agent, glm::vec3 position);
  float remainingDistance(const NavMeshAgent& agent);
  bool hasPath(const NavMeshAgent& agent) const;
  glm::vec3 velocity(const NavMeshAgent& agent) const;

  bool ensureMesh();
  void buildNow();
  std::unique_ptr<NavMesh> loadOrBuild(const std::vector<NavBox>& surfaces,
                                       const std::vector<NavBox>& blockers);
  void joinAgent(NavMeshAgent& agent);
  void leaveAgent(NavMeshAgent& agent);
  void joinObstacle(NavMeshObstacle& obstacle);
  void leaveObstacle(NavMeshObstacle& obstacle);
  bool isHeld(const NavMeshAgent& agent) const;
  // In the crowd, heading for its destination with a path found or being found.
  bool walkingTo(const NavMeshAgent& agent) const;
  void refreshHold(NavMeshAgent& agent);
  void requestMove(NavMeshAgent& agent);
  int addToCrowd(const NavPoint& at, const CrowdMember& member, bool pinned);
  void growCrowd();
  void syncBeforeStep();
  void syncAfterStep(float dt);
  void coast(float dt);
  void checkArrival(NavMeshAgent& agent);
  // The crowd parameters for where the agent is on its walk.
  NavMeshAgent::Applied approach(const NavMeshAgent& agent) const;

  World* world_ = nullptr;
  NavBuildSettings settings_;
  NavCrowdQuality quality_;
  float sinceStep_ = 0;  // game time gathered since the crowd's last step
  std::unique_ptr<NavMeshCache> cache_;
  MeshSource source_ = MeshSource::None;
  bool dirty_ = false;
  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  std::unique_ptr<NearestPoints> targets_;  // nearest points within kTargetExtents, for mesh_
  int capacity_ = 32;                       // doubles when the crowd is full
  int occupied_ = 0;
  std::vector<Ref<NavMeshAgent>> agents_;        // active and enabled, in order of enabling
  std::vector<Ref<NavMeshObstacle>> obstacles_;  // active and enabled, in order of enabling
};

}  // namespace tw
