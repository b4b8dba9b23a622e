// AITarget: the spot's key and its registration with the customer manager.
#include "game/eggfarm/ai_target.h"

#include "engine/physics/collider.h"
#include "engine/world/game_object.h"
#include "game/eggfarm/egg_block.h"
#include "game/eggfarm/egg_customer_manager.h"
#include "game/eggfarm/shelf_box.h"

namespace tw {

namespace {
// Gives a customer spot its key and offers it to the customer manager. Start finds the shelf
// through shelf(), builds the key from the names around it, then registers the spot. The content
// check uses the same parent lookups to report a misplaced spot.
constexpr const char* kTriggerTag = "Trigger";
}  // namespace

ShelfBox* AITarget::shelf() const { return gameObject().getComponentInParent<ShelfBox>(); }

void AITarget::Start() {
  const GameObject& self = gameObject();
  const ShelfBox* served = shelf();
  const GameObject* group = served ? served->gameObject().parent() : nullptr;
  const std::string groupName = group ? group->name() : std::string();
  // Without an area the key is the plain join: group "Row" and spot "Spot1" give "Row_Spot1", and
  // an empty group gives "_Spot1".
  if (const EggBlock* block = self.getComponentInParent<EggBlock>())
    dataKey = block->groupedKey(groupName, self.name());
  else
    dataKey = groupName + "_" + self.name();
  // Comes last, so the key is set before a customer can be given this spot.
  if (EggCustomerManager::instance) EggCustomerManager::instance->addFreeTarget(*this);
}

void AITarget::checkContent(std::vector<std::string>& problems) const {
  const GameObject& self = gameObject();
  if (!self.compareTag(kTriggerTag)) problems.push_back("a customer spot must be tagged \"Trigger\"");
  bool volume = false;
  // One trigger collider is enough; solid ones beside it do no harm.
  for (const Collider* c : self.getComponents<Collider>()) volume |= c->isTrigger;
  if (!volume) problems.push_back("a customer spot needs a trigger collider");
  if (!shelf()) problems.push_back("a customer spot must lie inside a shelf (ShelfBox)");
  if (!self.getComponentInParent<EggBlock>())
    problems.push_back("a customer spot must lie inside an area (EggBlock)");
}

}  // namespace tw
