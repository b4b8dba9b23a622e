#include "game/shell/money_group.h"

#include "engine/tween/tweens.h"
#include "engine/world/world.h"

namespace tw {

void MoneyGroup::Start() {
  block = gameObject().getComponentInParent<BaseBlock>();
  // A pile placed outside any area still needs a key of its own rather than "_Name".
  dataKey = block ? block->objectKey(gameObject().name()) : gameObject().name();
  maxCapacity = moneyBox ? static_cast<int>(moneyBox->childCount()) : 0;
  slotStack().load();
}

SlotStack MoneyGroup::slotStack() {
  // Bills beyond the slots are counted, not drawn: no customer's bill is refused for want of a slot.
  return SlotStack(world().prefs(), dataKey + "_count", moneyBox.get(), maxCapacity, count,
                   SlotStack::Overflow::Counted);
}

void MoneyGroup::AddToLast() { slotStack().push(); }

void MoneyGroup::RemoveLast() { slotStack().pop(); }

GameObject* MoneyGroup::GetLast() const { return SlotStack::topOf(moneyBox.get(), maxCapacity, count); }

void MoneyGroup::Add() {
  if (!moneyClone || !moneyDest) return;
  GameObject& bill = world().instantiate(*moneyClone, moneyClone->parent());
  bill.setActive(true);
  scaleTo(bill, moneyDest->localScale(), 0.3f);
  Ref<MoneyGroup> self(this);
  Ref<GameObject> flying(&bill);
  jump(bill, moneyDest->position(), 0.5f, 1, 0.3f).onComplete([self, flying] {
    if (flying) flying->world().destroy(*flying);
    if (self) self->AddToLast();
  });
}

}  // namespace tw
