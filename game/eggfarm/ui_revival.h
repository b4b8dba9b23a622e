// The chicken revival panel (the HUD's uiRevivalManager): the revival price of the chicken the
// player opened it for (the player's currChicken), a buy button that revives the chicken for that
// price and a free button that asks the ad wrapper for a rewarded video that revives it without
// cash. The panel closes after a revival.
//
// It loads every time it becomes active, and again whenever what it shows is no longer what its
// buttons would act on (the player's currChicken changed, or that chicken's price or life did),
// so the price shown is always the price charged for the chicken acted on. Opened for a dead
// chicken it shows both buttons; for a living one it hides them (there is nothing to revive).
// Depends on engine/ui (UiText), game/eggfarm/chicken.h, game/eggfarm/egg_player_controller.h,
// the HUD (game/shell/ui_manager.h) and the ad wrapper (game/shell/ad_manager.h).
#pragma once

#include "engine/reflect/reflect.h"
#include "engine/ui/ui_text.h"

namespace tw {

class Chicken;
class EggPlayerController;

class UiRevival : public Component {
  TW_COMPONENT(UiRevival)
 public:
  Ref<UiText> textPrice;
  Ref<GameObject> btnBuyObj;
  Ref<GameObject> btnFreeObj;
  Ref<EggPlayerController> playerController;
  int price = 0;  // the revival price shown

  void OnEnable() override;
  void Update() override;

  // The buy button.
  void Revival();
  // The free button: a rewarded video that grants the revival.
  void GetFree();
  // The reward GetFree hands to the ad wrapper: run when that video was watched to the end.
  void RevivalFree();
  void LoadData();

  template <class R>
  static void describe(R& r) {
    r.field("textPrice", &UiRevival::textPrice)
        .field("btnBuyObj", &UiRevival::btnBuyObj)
        .field("btnFreeObj", &UiRevival::btnFreeObj)
        .method("Revival", &UiRevival::Revival)
        .method("GetFree", &UiRevival::GetFree)
        .method("RevivalFree", &UiRevival::RevivalFree)
        .method("LoadData", &UiRevival::LoadData);
  }

 private:
  EggPlayerController* player();
  Chicken* chicken();
  // Whether the shown price and buttons are those of the chicken acted on now.
  bool upToDate();
  // Hides the HUD's revival panel (this object when there is no HUD panel).
  void close();

  Ref<Chicken> loadedChicken_;
  bool loaded_ = false;
  bool shownDead_ = false;
};

}  // namespace tw
