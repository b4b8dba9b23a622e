// The carry-capacity panel of the HUD, shown from the first tap on: the player's current carry
// capacity and the price of one more slot (20 cash per slot already owned), and the button that
// buys it. The capacity is stored at once under "PlayerCapacity"; the lowered cash total reaches
// "TotalCash" through the player's once-a-second save.
// Depends on engine/ui (UiText) and game/eggfarm/egg_player_controller.h.
#pragma once

#include "engine/reflect/reflect.h"
#include "engine/ui/ui_text.h"

namespace tw {

class EggPlayerController;

class UiPlayerCapacityUpgrade : public Component {
  TW_COMPONENT(UiPlayerCapacityUpgrade)
 public:
  Ref<UiText> textAmount;  // the current capacity
  Ref<UiText> textPrice;   // the price of the next slot
  Ref<EggPlayerController> playerController;

  void OnEnable() override;

  // The buy button: one more slot when the cash total covers its price.
  void Upgrade();
  void LoadDisplay();

  template <class R>
  static void describe(R& r) {
    r.field("textAmount", &UiPlayerCapacityUpgrade::textAmount)
        .field("textPrice", &UiPlayerCapacityUpgrade::textPrice)
        .method("Upgrade", &UiPlayerCapacityUpgrade::Upgrade)
        .method("LoadDisplay", &UiPlayerCapacityUpgrade::LoadDisplay);
  }

 private:
  // The player, taken from its single instance when first needed; null while there is none.
  EggPlayerController* player();
};

}  // namespace tw
