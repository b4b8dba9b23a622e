// Marks the child of a character that carries the stack: carried items are its children, and
// its hidden children named after the carried kinds ("Egg", "Wood"...) are their templates.
// Depends on engine_core.
#pragma once

#include "engine/reflect/reflect.h"

namespace tw {

class CarryHolder : public Component {
  TW_COMPONENT(CarryHolder)
};

}  // namespace tw
