// Registers the collider classes by name, so scenes can name them. Depends on collider.h and
// the component registry of engine_core.
#pragma once

namespace tw {

void registerPhysicsComponents();

}  // namespace tw
