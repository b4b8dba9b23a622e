// A cash pile: a stack of bills lying in an area. Customers add bills (one bill is one unit of
// cash), the players collect them. The count survives restarts under object key + "_count".
//
// A saved slot stack that counts past its slots: the first min(count, maxCapacity) slots
// (children of `moneyBox`) are shown, the others hidden; bills beyond the slots are counted but
// not drawn.
// Depends on engine_core, engine_tween, game/kit/slot_stack.h and the area (base_block.h).
#pragma once

#include <string>

#include "engine/reflect/reflect.h"
#include "game/kit/slot_stack.h"
#include "game/shell/base_block.h"

namespace tw {

class MoneyGroup : public Component {
  TW_COMPONENT(MoneyGroup)
  std::string dataKey;
  int count = 0;
  Ref<GameObject> moneyBox;    // its children are the bill slots, in stacking order
  Ref<GameObject> moneyClone;  // bill template for the animated Add
  Ref<GameObject> moneyDest;   // where a bill added by Add flies to
  int maxCapacity = 0;
  Ref<BaseBlock> block;

  void Start() override;

  void AddToLast();
  void RemoveLast();
  // The top shown bill; null when the pile is empty.
  GameObject* GetLast() const;
  bool IsFull() const { return count >= maxCapacity; }
  bool IsEmpty() const { return count <= 0; }
  // A bill flies from the template to `moneyDest` and is counted when it lands.
  void Add();

  template <class R>
  static void describe(R& r) {
    r.field("moneyBox", &MoneyGroup::moneyBox)
        .field("moneyClone", &MoneyGroup::moneyClone)
        .field("moneyDest", &MoneyGroup::moneyDest)
        // Read from the store when first active; described so tools can watch it.
        .field("count", &MoneyGroup::count)
        .method("AddToLast", &MoneyGroup::AddToLast)
        .method("RemoveLast", &MoneyGroup::RemoveLast)
        .method("Add", &MoneyGroup::Add);
  }

 private:
  SlotStack slotStack();
};

}  // namespace tw
