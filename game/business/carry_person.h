// Marks a carried person model (staff lift seated customers and carry them to beds) and holds its
// looks, of which the carrier shows the one that fits the person: `virus` for a first-aid case.
// No behaviour. Depends on engine_world.
#pragma once

#include "engine/reflect/reflect.h"

namespace tw {

class CarryPerson : public Component {
  TW_COMPONENT(CarryPerson)
 public:
  Ref<GameObject> toothBuddies;
  Ref<GameObject> virus;
  Ref<GameObject> skeletal;

  template <class R>
  static void describe(R& r) {
    r.field("toothBuddies", &CarryPerson::toothBuddies)
        .field("virus", &CarryPerson::virus)
        .field("skeletal", &CarryPerson::skeletal);
  }
};

}  // namespace tw
