#include "game/shell/money_group.h"

#include <algorithm>

#include "engine/store/pref_store.h"
#include "engine/tween/tweens.h"
#include "engine/world/world.h"

namespace tw {

void MoneyGroup::Start() {
  block = gameObject().getComponentInParent<BaseBlock>();
  // A pile placed outside any area still needs a key of its own rather than "_Name".
  dataKey = block ? block->objectKey(gameObject().name()) : gameObject().name();
  maxCapacity = moneyBox ? static_cast<int>(moneyBox->childCount()) : 0;
  count = static_cast<int>(world().prefs().getInt(dataKey + "_count", 0));
  const int shown = std::min(count, maxCapacity);
  for (int i = 0; i < maxCapacity; ++i)
    if (GameObject* s = slot(i)) s->setActive(i < shown);
}

GameObject* MoneyGroup::slot(int index) const {
  if (!moneyBox || index < 0 || index >= static_cast<int>(moneyBox->childCount())) return nullptr;
  return moneyBox->child(static_cast<std::size_t>(index));
}

void MoneyGroup::storeCount() { world().prefs().setInt(dataKey + "_count", count); }

void MoneyGroup::AddToLast() {
  if (count < maxCapacity)
    if (GameObject* s = slot(count)) s->setActive(true);
  ++count;
  storeCount();
}

void MoneyGroup::RemoveLast() {
  if (count <= 0) return;
  // A pile counted above its slots keeps all of them shown until it is back within them.
  if (count <= maxCapacity)
    if (GameObject* s = slot(count - 1)) s->setActive(false);
  --count;
  storeCount();
}

GameObject* MoneyGroup::GetLast() const {
  if (count <= 0) return nullptr;
  return slot(std::min(maxCapacity, count) - 1);
}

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
