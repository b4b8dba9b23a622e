// NavMeshObstacle: the component side of an obstacle disc; the NavService pins it in the crowd.
#include "engine/nav/nav_mesh_obstacle.h"

#include "engine/nav/nav_service.h"
#include "engine/world/world.h"

namespace tw {

void NavMeshObstacle::OnEnable() { world().ensureService<NavService>().addObstacle(*this); }

void NavMeshObstacle::OnDisable() {
  if (service_) service_->removeObstacle(*this);
}

void NavMeshObstacle::checkContent(std::vector<std::string>& problems) const {
  if (radius <= 0) problems.push_back("NavMeshObstacle.radius must be positive");
  if (height <= 0) problems.push_back("NavMeshObstacle.height must be positive");
}

}  // namespace tw
