#include "game/eggfarm/register_eggfarm.h"

#include "engine/reflect/type_info.h"

namespace tw {

void registerEggfarmComponents() {}

}  // namespace tw
