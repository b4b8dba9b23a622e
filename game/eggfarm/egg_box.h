// An egg box at the end of a conveyor: an egg slot row that counts the eggs sliding into its
// intake; the player picks them out again, the top one first. Only the count is saved (object
// key + "_count"); the shown slots keep the level the content gives them.
// Depends on engine/tween (the box's shake) and game/eggfarm/egg_slot_row.h.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/visual/world_label.h"
#include "game/eggfarm/egg_slot_row.h"

namespace tw {

class EggBox : public EggSlotRow {
  TW_COMPONENT(EggBox)
 public:
  // The player's pick-up spot of the box.
  static constexpr const char* kPickTrigger = "PickEggTrigger";

  Ref<GameObject> eggDest;     // height and depth an arriving egg jumps to
  Ref<GameObject> boxOpen;     // the open box that shakes when eggs arrive
  Ref<WorldLabel> amountText;  // optional: "count/slots" over the box
  bool isShaking = false;

  // Shakes `boxOpen` unless a shake is already running.
  void Shake();

  void checkContent(std::vector<std::string>& problems) const override;

 protected:
  void countShown() override;

 public:
  template <class R>
  static void describe(R& r) {
    r.field("dataKey", &EggBox::dataKey)
        .field("count", &EggBox::count)
        .field("eggDest", &EggBox::eggDest)
        .field("eggBox", &EggBox::eggBox)
        .field("boxOpen", &EggBox::boxOpen)
        .field("amountText", &EggBox::amountText)
        .field("isShaking", &EggBox::isShaking)
        .field("maxCapacity", &EggBox::maxCapacity)
        .field("block", &EggBox::block)
        .method("RemoveLast", &EggBox::RemoveLast)
        .method("AddToLast", &EggBox::AddToLast);
  }
};

}  // namespace tw
