// What egg boxes and shelves share: a row of egg slots in an area, shown by a saved count (object
// key + "_count") that never runs past the slots; eggs leave the top slot first. A box adds its
// intake and shake, a shelf its count label and where the next egg lands.
// Depends on game/kit/slot_stack.h and game/eggfarm/egg_block.h.
#pragma once

#include <string>

#include "engine/reflect/reflect.h"
#include "game/eggfarm/egg_block.h"
#include "game/kit/slot_stack.h"

namespace tw {

class EggSlotRow : public Component {
 public:
  static constexpr const char* kCountSuffix = "_count";

  std::string dataKey;
  int count = 0;
  Ref<GameObject> eggBox;  // holder of the egg slots, in filling order
  int maxCapacity = 0;
  Ref<EggBlock> block;

  // Takes the key from the area, the slots from `eggBox` and the stored count.
  void Start() override;

  // One more egg of `eggLevel` in the next slot; nothing when every slot is taken.
  void AddToLast(int eggLevel);
  void RemoveLast();
  // The top shown slot, or null when the row is empty.
  GameObject* GetLast() const;
  bool IsEmpty() const { return count <= 0; }
  bool IsFull() const { return count >= maxCapacity; }

 protected:
  // After the start and after every change of the count.
  virtual void countShown() {}
  GameObject* slot(int index) const { return SlotStack::slotOf(eggBox.get(), maxCapacity, index); }

 private:
  SlotStack slotStack();
};

}  // namespace tw
