// An egg box at the end of a conveyor: counts the eggs that slide into its intake and shows
// that many of its egg slots (a saved slot stack that refuses eggs once full); the player picks
// them out again, the top one first. Only the count is saved (object key + "_count"); the shown
// slots keep the level the content gives them.
// Depends on engine/tween (the box's shake), game/kit/slot_stack.h and game/eggfarm/egg_block.h.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/reflect.h"
#include "game/eggfarm/egg_block.h"
#include "game/kit/slot_stack.h"

namespace tw {

class EggBox : public Component {
  TW_COMPONENT(EggBox)
 public:
  static constexpr const char* kCountSuffix = "_count";
  // The player's pick-up spot of the box.
  static constexpr const char* kPickTrigger = "PickEggTrigger";

  std::string dataKey;
  int count = 0;
  Ref<GameObject> eggDest;  // height and depth an arriving egg jumps to
  Ref<GameObject> eggBox;   // holder of the egg slots, in filling order
  Ref<GameObject> boxOpen;  // the open box that shakes when eggs arrive
  bool isShaking = false;
  int maxCapacity = 0;
  Ref<EggBlock> block;

  void Start() override;

  void AddToLast(int eggLevel);
  void RemoveLast();
  // The top shown slot, or null when the box is empty.
  GameObject* GetLast() const;
  bool IsEmpty() const { return count <= 0; }
  bool IsFull() const { return count >= maxCapacity; }

  // Shakes `boxOpen` unless a shake is already running.
  void Shake();

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("dataKey", &EggBox::dataKey)
        .field("count", &EggBox::count)
        .field("eggDest", &EggBox::eggDest)
        .field("eggBox", &EggBox::eggBox)
        .field("boxOpen", &EggBox::boxOpen)
        .field("isShaking", &EggBox::isShaking)
        .field("maxCapacity", &EggBox::maxCapacity)
        .field("block", &EggBox::block)
        .method("RemoveLast", &EggBox::RemoveLast)
        .method("AddToLast", &EggBox::AddToLast);
  }

 private:
  SlotStack slotStack();
};

}  // namespace tw
