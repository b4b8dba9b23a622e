// A shelf in the egg farm: the player unloads eggs onto it and customers take them off again,
// the top one first. It shows as many of its egg slots as it holds eggs and a "count/capacity"
// label. The eggs are a saved slot stack that refuses eggs once full; only the count is saved
// (object key + "_count").
// Depends on engine/visual (WorldLabel), game/kit/slot_stack.h and game/eggfarm/egg_block.h.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/visual/world_label.h"
#include "game/eggfarm/egg_block.h"
#include "game/kit/slot_stack.h"

namespace tw {

class ShelfBox : public Component {
  TW_COMPONENT(ShelfBox)
 public:
  static constexpr const char* kCountSuffix = "_count";

  std::string dataKey;
  int count = 0;
  Ref<GameObject> eggBox;  // holder of the egg slots, in filling order
  Ref<WorldLabel> amountText;
  int maxCapacity = 0;
  Ref<EggBlock> block;

  void Start() override;

  void AddToLast(int eggLevel);
  void RemoveLast();
  // The top shown slot, or null when the shelf is empty.
  GameObject* GetLast() const;
  // Where the next egg goes: slot number `count`, or slot 0 when the shelf is full.
  glm::vec3 GetPositionToAdd() const;
  bool IsEmpty() const { return count <= 0; }
  bool IsFull() const { return count >= maxCapacity; }

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("dataKey", &ShelfBox::dataKey)
        .field("count", &ShelfBox::count)
        .field("eggBox", &ShelfBox::eggBox)
        .field("amountText", &ShelfBox::amountText)
        .field("maxCapacity", &ShelfBox::maxCapacity)
        .field("block", &ShelfBox::block)
        .method("RemoveLast", &ShelfBox::RemoveLast)
        .method("AddToLast", &ShelfBox::AddToLast);
  }

 private:
  SlotStack slotStack();
  void showAmount();
};

}  // namespace tw
