// The egg farm's first-session guide: until the first lock is paid, an arrow over the ground
// and a hint on the HUD lead a new player through the loop, one step at a time: pick the eggs
// out of a box, put them on a shelf, take the cash from the pile, pay for the lock. Once the
// lock is open (which the save keeps) the guide never shows again on that save.
//
// Only shows and moves its arrow and hint: it stores nothing, draws no random numbers and
// changes no play. Content: `arrow` (a world object drawn over the step's spot), `hint` (a HUD
// panel) with `hintText`; the states it reads, `box`, `pile`, `firstLock`; and the spots the
// arrow points at, `boxSpot`, `shelfSpot`, `pileSpot`, `lockSpot`.
// Depends on game/eggfarm (the player, the box), game/shell (the HUD, the pile, the lock).
#pragma once

#include <string_view>

#include "engine/reflect/reflect.h"
#include "engine/ui/ui_text.h"
#include "game/eggfarm/egg_box.h"
#include "game/shell/money_group.h"
#include "game/shell/object_lock.h"

namespace tw {

class FirstStepsGuide : public Component {
  TW_COMPONENT(FirstStepsGuide)
 public:
  enum class Step { None, PickEggs, FillShelf, TakeCash, PayLock };

  static constexpr std::string_view kPickEggsText = "PICK UP THE EGGS";
  static constexpr std::string_view kFillShelfText = "PUT THE EGGS ON THE SHELF";
  static constexpr std::string_view kTakeCashText = "TAKE THE CASH";
  static constexpr std::string_view kPayLockText = "STAND HERE TO OPEN A NEW ROW";
  static constexpr float kArrowHeight = 1.9f;  // metres over the spot
  static constexpr float kArrowBob = 0.25f;

  Ref<GameObject> arrow;
  Ref<GameObject> hint;
  Ref<UiText> hintText;
  Ref<EggBox> box;
  Ref<MoneyGroup> pile;
  Ref<ObjectLock> firstLock;
  Ref<GameObject> boxSpot;
  Ref<GameObject> shelfSpot;
  Ref<GameObject> pileSpot;
  Ref<GameObject> lockSpot;

  // What the player should do now; None before the first tap and once the lock is open.
  Step currentStep() const;

  void Update() override;
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("arrow", &FirstStepsGuide::arrow)
        .field("hint", &FirstStepsGuide::hint)
        .field("hintText", &FirstStepsGuide::hintText)
        .field("box", &FirstStepsGuide::box)
        .field("pile", &FirstStepsGuide::pile)
        .field("firstLock", &FirstStepsGuide::firstLock)
        .field("boxSpot", &FirstStepsGuide::boxSpot)
        .field("shelfSpot", &FirstStepsGuide::shelfSpot)
        .field("pileSpot", &FirstStepsGuide::pileSpot)
        .field("lockSpot", &FirstStepsGuide::lockSpot);
  }

 private:
  void show(Step step);
};

}  // namespace tw
