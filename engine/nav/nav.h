// engine/nav: what a game includes to use navigation, and the registration of its components
// so that scenes can name them. Depends on engine_core.
#pragma once

#include "engine/nav/nav_crowd_settings.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_service.h"
#include "engine/nav/nav_surface.h"

namespace tw {

// Registers NavSurface, NavBlocker, NavMeshAgent, NavMeshObstacle and NavCrowdSettings by name.
void registerNavComponents();

}  // namespace tw
