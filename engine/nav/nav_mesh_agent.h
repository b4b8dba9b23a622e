// An object that walks the nav mesh on its own: give it a destination and it goes there,
// avoiding the blockers, the other agents and the switched-on obstacles.
//
// The NavService moves every agent after the frame's Updates with the frame's scaled time (time
// scale 0 freezes them), writes the object's position and turns it toward its velocity. Arrival is
// decided by distance along the path: within stoppingDistance + kArrivalTolerance the agent lets go
// of its path. A disabled agent (or one on an inactive object) leaves the crowd and forgets its
// destination; enabling it again puts it back on the mesh where its object stands.
// Depends on engine_core; the service in nav_service.h does the work.
#pragma once

#include <glm/glm.hpp>

#include "engine/reflect/reflect.h"

namespace tw {

class NavService;

class NavMeshAgent : public Component {
  TW_COMPONENT(NavMeshAgent)
  static constexpr float kArrivalTolerance = 0.1f;

  float speed = 3.5f;           // metres per second
  float angularSpeed = 360.0f;  // degrees per second, turning toward the velocity
  float acceleration = 8.0f;    // metres per second squared
  float stoppingDistance = 0.0f;
  float radius = 0.35f;
  float height = 2.0f;
  // 0 (most important) to 99: a less important agent steers harder out of the others' way.
  int avoidancePriority = 50;

  // Heads for the mesh point nearest to `target`. False (and nothing changes) when the agent is
  // not active and enabled, not on a nav mesh, or nothing walkable is near `target`. Keeps the
  // stopped flag: a stopped agent plans but waits for resume().
  bool setDestination(glm::vec3 target);
  // The mesh point the agent is heading (or last headed) for.
  glm::vec3 destination() const { return destination_; }
  // Halts at once (velocity zero) and keeps the destination; resume() goes on from where it stands.
  void stop();
  void resume();
  bool isStopped() const { return stopped_; }
  // Distance left along the path (around walls, not through them); 0 without a destination,
  // infinite when no path leads there.
  float remainingDistance() const;
  // Has a destination it has not reached yet.
  bool hasPath() const;
  glm::vec3 velocity() const;
  // Teleports to the mesh point nearest to `position` and plans again from there. False (the
  // agent stays) when the agent is not active and enabled or nothing walkable is near.
  bool warp(glm::vec3 position);

  void OnEnable() override;
  void OnDisable() override;
  void checkContent(std::vector<std::string>& problems) const override;

  void Stop() { stop(); }
  void Resume() { resume(); }

  template <class R>
  static void describe(R& r) {
    r.field("speed", &NavMeshAgent::speed)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("avoidancePriority", &NavMeshAgent::avoidancePriority)
        .method("Stop", &NavMeshAgent::Stop)
        .method("Resume", &NavMeshAgent::Resume);
  }

 private:
  friend class NavService;

  // The crowd parameters last given to the crowd, to notice field changes (speed: the top speed
  // with braking toward the end of the walk; avoidance: off on the last stretch).
  struct Applied {
    float speed = -1, acceleration = -1, radius = -1, height = -1;
    int avoidancePriority = -1;
    bool avoidance = true;
    bool operator==(const Applied&) const = default;
  };

  NavService* service_ = nullptr;
  int slot_ = -1;      // index in the crowd, -1 while not in it
  bool held_ = false;  // its own obstacle is on: it stands still out of the crowd
  bool hasDestination_ = false;
  bool arrived_ = false;
  bool stopped_ = false;
  glm::vec3 destination_{0.0f};
  glm::vec3 requested_{0.0f};     // the point last given to setDestination, before finding the mesh
  glm::vec3 lastPosition_{0.0f};  // where the service last put the object, to notice teleports
  Applied applied_;
};

}  // namespace tw
