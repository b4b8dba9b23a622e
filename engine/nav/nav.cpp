// The component classes of engine/nav, by name.
#include "engine/nav/nav.h"

#include "engine/world/type_info.h"

namespace tw {

void registerNavComponents() {
  registerComponent<NavSurface>();
  registerComponent<NavBlocker>();
  registerComponent<NavMeshAgent>();
  registerComponent<NavMeshObstacle>();
  registerComponent<NavCrowdSettings>();
}

}  // namespace tw
