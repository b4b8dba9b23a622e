// A shelf in the egg farm: the player unloads eggs onto it and customers take them off again,
// the top one first. It shows as many of its egg slots as it holds eggs and a "count/capacity"
// label. An egg slot row: only the count is saved (object key + "_count").
// Depends on engine/visual (WorldLabel) and game/eggfarm/egg_slot_row.h.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/visual/world_label.h"
#include "game/eggfarm/egg_slot_row.h"

namespace tw {

class ShelfBox : public EggSlotRow {
  TW_COMPONENT(ShelfBox)
 public:
  Ref<WorldLabel> amountText;

  // Where the next egg goes: slot number `count`, or slot 0 when the shelf is full.
  glm::vec3 GetPositionToAdd() const;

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

 protected:
  // The label follows the count.
  void countShown() override;
};

}  // namespace tw
