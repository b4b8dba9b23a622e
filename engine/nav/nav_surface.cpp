// NavSurface and NavBlocker: tell the service that the walkable content changed.
#include "engine/nav/nav_surface.h"

#include "engine/nav/nav_service.h"
#include "engine/world/world.h"

namespace tw {
namespace {

// Passes each enabling or disabling of a floor or blocker box on to the world's NavService, and
// reports bad box sizes as content problems without correcting them.
void checkSize(const char* what, glm::vec3 size, std::vector<std::string>& problems) {
  // Zero height passes, so (10, 0, 10) is a valid flat box; a NaN component fails its comparison
  // and is reported.
  if (size.x > 0 && size.y >= 0 && size.z > 0) return;
  problems.push_back(std::string(what) +
                     ".size must be positive across (x and z) and not negative in height");
}

}  // namespace

void NavSurface::OnEnable() { world().ensureService<NavService>().contentChanged(world()); }

void NavSurface::OnDisable() {
  // Looked up, not ensured as in OnEnable: switching off must not create a service.
  if (auto* nav = world().service<NavService>()) nav->contentChanged(world());
}

void NavSurface::checkContent(std::vector<std::string>& problems) const {
  checkSize("NavSurface", size, problems);
}

void NavBlocker::OnEnable() { world().ensureService<NavService>().contentChanged(world()); }

void NavBlocker::OnDisable() {
  if (auto* nav = world().service<NavService>()) nav->contentChanged(world());
}

void NavBlocker::checkContent(std::vector<std::string>& problems) const {
  checkSize("NavBlocker", size, problems);
}

}  // namespace tw
