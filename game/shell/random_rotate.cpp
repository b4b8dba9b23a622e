// The random turn at creation.
#include "game/shell/random_rotate.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/world/world.h"

namespace tw {

void RandomRotate::Awake() {
  const int degrees = world().random().fromTo(0, 359);
  GameObject& self = gameObject();
  // Multiplied on the right: about the object's own up axis, not the world's.
  self.setLocalRotation(self.localRotation() *
                        glm::angleAxis(glm::radians(static_cast<float>(degrees)), glm::vec3(0, 1, 0)));
}

}  // namespace tw
