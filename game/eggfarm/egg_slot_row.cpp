// Egg slot row: the key, the saved count and the slots that show it.
#include "game/eggfarm/egg_slot_row.h"

#include "engine/world/game_object.h"
#include "engine/world/world.h"
#include "game/eggfarm/egg.h"

namespace tw {

// The order matters: the key and the capacity must be set before the stack is built from them to
// load the count, and countShown() comes last so that subclasses see the loaded state.
void EggSlotRow::Start() {
  block = gameObject().getComponentInParent<EggBlock>();
  // Outside an area the bare object name is the key, so such rows need names of their own to keep
  // separate counts.
  dataKey = block ? block->objectKey(gameObject().name()) : gameObject().name();
  maxCapacity = eggBox ? static_cast<int>(eggBox->childCount()) : 0;
  slotStack().load();
  countShown();
}

SlotStack EggSlotRow::slotStack() {
  return SlotStack(world().prefs(), dataKey + kCountSuffix, eggBox.get(), maxCapacity, count);
}

void EggSlotRow::AddToLast(int eggLevel) {
  if (slotStack().push([eggLevel](GameObject& s) { showEggSlot(&s, eggLevel); })) countShown();
}

void EggSlotRow::RemoveLast() {
  if (slotStack().pop()) countShown();
}

GameObject* EggSlotRow::GetLast() const { return SlotStack::topOf(eggBox.get(), maxCapacity, count); }

}  // namespace tw
