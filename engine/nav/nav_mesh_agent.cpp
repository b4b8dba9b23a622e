// NavMeshAgent: the component side of an agent; the NavService moves it.
#include "engine/nav/nav_mesh_agent.h"

#include "engine/nav/nav_service.h"
#include "engine/world/world.h"

namespace tw {

// Forwards the component's calls to the NavService recorded in service_ and keeps only the stopped
// flag up to date itself. addAgent sets service_ on enable and removeAgent clears it on disable,
// so outside that span the calls answer false, zero distance or zero velocity.
void NavMeshAgent::OnEnable() { world().ensureService<NavService>().addAgent(*this); }

void NavMeshAgent::OnDisable() {
  if (service_) service_->removeAgent(*this);
}

bool NavMeshAgent::setDestination(glm::vec3 target) {
  return service_ && service_->setDestination(*this, target);
}

void NavMeshAgent::stop() {
  // Set even without a service, so a stop made while disabled still holds back the walk after
  // enabling.
  stopped_ = true;
  if (service_) service_->stop(*this);
}

void NavMeshAgent::resume() {
  // Must be cleared before the call: the service's requestMove returns early while stopped_ is
  // set.
  stopped_ = false;
  if (service_) service_->resume(*this);
}

float NavMeshAgent::remainingDistance() const { return service_ ? service_->remainingDistance(*this) : 0.0f; }

bool NavMeshAgent::hasPath() const { return service_ && service_->hasPath(*this); }

glm::vec3 NavMeshAgent::velocity() const { return service_ ? service_->velocity(*this) : glm::vec3(0.0f); }

bool NavMeshAgent::warp(glm::vec3 position) { return service_ && service_->warp(*this, position); }

void NavMeshAgent::checkContent(std::vector<std::string>& problems) const {
  if (speed < 0) problems.push_back("NavMeshAgent.speed must not be negative");
  if (acceleration < 0) problems.push_back("NavMeshAgent.acceleration must not be negative");
  if (radius <= 0) problems.push_back("NavMeshAgent.radius must be positive");
  if (height <= 0) problems.push_back("NavMeshAgent.height must be positive");
  if (stoppingDistance < 0) problems.push_back("NavMeshAgent.stoppingDistance must not be negative");
}

}  // namespace tw
