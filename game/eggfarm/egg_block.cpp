// Content checks of an egg-farm area and of the stations inside it.
#include "game/eggfarm/egg_block.h"

#include "engine/physics/collider.h"
#include "engine/world/game_object.h"

namespace tw {

bool EggBlock::HasTriggerVolume(const GameObject& root, std::string_view name) {
  for (const Collider* c : root.getComponentsInChildren<Collider>(true)) {
    const GameObject& o = c->gameObject();
    if (c->isTrigger && o.name() == name && o.compareTag("Trigger")) return true;
  }
  return false;
}

void EggBlock::checkContent(std::vector<std::string>& problems) const {
  // Only an area that customers pay in needs a cash pile.
  if (!moneyGroup && HasTriggerVolume(gameObject(), kPayTrigger))
    problems.push_back(std::string("EggBlock has a \"") + kPayTrigger + "\" but no moneyGroup");
}

}  // namespace tw
