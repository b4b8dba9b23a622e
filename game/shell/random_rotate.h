// Gives its object a random turn of 0 to 359 whole degrees about its own up axis when it is
// created, on top of the rotation it already has, so repeated decorations do not all face the
// same way. Uses the world's random source, so a seeded run turns them the same way each time.
// Depends on engine/world.
#pragma once

#include "engine/reflect/reflect.h"

namespace tw {

class RandomRotate : public Component {
  TW_COMPONENT(RandomRotate)

  void Awake() override;
};

}  // namespace tw
