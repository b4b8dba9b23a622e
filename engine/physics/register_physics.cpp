// The collider classes in the component registry.
#include "engine/physics/register_physics.h"

#include "engine/physics/collider.h"

namespace tw {

void registerPhysicsComponents() {
  registerComponent<BoxCollider>();
  registerComponent<SphereCollider>();
  registerComponent<CapsuleCollider>();
}

}  // namespace tw
