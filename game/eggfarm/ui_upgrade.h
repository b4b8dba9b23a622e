// One row of the chicken upgrade panel (the HUD's uiUpgradeManager): the row named "Level" or
// "Speed" shows the current and the next value of the chicken the player opened the panel for
// (the player's currChicken) and the price of the step, and buys it. At the maximum it shows the
// current value alone with the maximum mark. The free button asks the ad wrapper for a rewarded
// video that grants the step without cash.
//
// The row loads every time it becomes active, and again whenever what it shows is no longer what
// its buttons would act on (the player's currChicken changed, say by opening the panel for
// another chicken while it is open, or that chicken's step changed), so the price shown is
// always the price charged for the chicken acted on.
// Depends on engine/ui (UiText), game/eggfarm/chicken.h, game/eggfarm/egg_player_controller.h,
// the HUD (game/shell/ui_manager.h) and the ad wrapper (game/shell/ad_manager.h).
#pragma once

#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/ui/ui_text.h"

namespace tw {

class Chicken;
class EggPlayerController;

class UiUpgrade : public Component {
  TW_COMPONENT(UiUpgrade)
 public:
  // The row's kind is the name of its object.
  static constexpr std::string_view kLevelRow = "Level";
  static constexpr std::string_view kSpeedRow = "Speed";

  Ref<UiText> textPrice;
  Ref<UiText> textValue;
  Ref<GameObject> maxObj;      // the mark shown at the maximum
  Ref<GameObject> upgradeObj;  // the part of the row that shows the step to buy
  Ref<GameObject> btnBuyObj;
  Ref<GameObject> btnFreeObj;
  Ref<EggPlayerController> playerController;
  bool isMaxUpgrade = false;
  int price = 0;  // of the next step, as shown

  void OnEnable() override;
  void Update() override;

  // The buy button.
  void Upgrade();
  // The free button: a rewarded video that grants the step.
  void GetFree();
  // The reward GetFree hands to the ad wrapper: run when that video was watched to the end.
  void UpgradeFree();
  void LoadData();

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("textPrice", &UiUpgrade::textPrice)
        .field("textValue", &UiUpgrade::textValue)
        .field("maxObj", &UiUpgrade::maxObj)
        .field("upgradeObj", &UiUpgrade::upgradeObj)
        .field("btnBuyObj", &UiUpgrade::btnBuyObj)
        .field("btnFreeObj", &UiUpgrade::btnFreeObj)
        .method("Upgrade", &UiUpgrade::Upgrade)
        .method("GetFree", &UiUpgrade::GetFree)
        .method("UpgradeFree", &UiUpgrade::UpgradeFree)
        .method("LoadData", &UiUpgrade::LoadData);
  }

 private:
  enum class Kind { Unknown, Level, Speed };

  Kind kind() const;
  EggPlayerController* player();
  // The chicken the buttons act on: the player's currChicken.
  Chicken* chicken();
  // Whether the shown step is that of the chicken the buttons act on now.
  bool upToDate();
  bool isMaxFor(const Chicken& chicken) const;
  int priceFor(const Chicken& chicken) const;
  void applyStep(Chicken& chicken) const;
  static void show(const Ref<GameObject>& object, bool shown);

  Ref<Chicken> loadedChicken_;
  bool loaded_ = false;
};

}  // namespace tw
