// UiRevival: the revival panel's price, buttons and revivals.
#include "game/eggfarm/ui_revival.h"

#include <string>

#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/egg_player_controller.h"
#include "game/shell/ad_manager.h"
#include "game/shell/carrying_player.h"
#include "game/shell/ui_manager.h"

namespace tw {

EggPlayerController* UiRevival::player() {
  if (!playerController) playerController = EggPlayerController::instance;
  return playerController.get();
}

Chicken* UiRevival::chicken() {
  EggPlayerController* p = player();
  return p ? p->currChicken.get() : nullptr;
}

bool UiRevival::upToDate() {
  if (!loaded_) return false;
  Chicken* c = chicken();
  if (loadedChicken_.get() != c) return false;
  return !c || (c->GetRevivalPrice() == price && c->IsMaxAge() == shownDead_);
}

void UiRevival::OnEnable() { LoadData(); }

void UiRevival::Update() {
  if (!upToDate()) LoadData();
}

void UiRevival::LoadData() {
  Chicken* c = chicken();
  loadedChicken_ = c;
  loaded_ = true;
  if (!c) return;
  price = c->GetRevivalPrice();
  if (textPrice) textPrice->setText(std::to_string(price));
  // The content's initial state is not relied on: a panel once opened for a living chicken
  // (which hid the buttons) offers them again for a dead one.
  shownDead_ = c->IsMaxAge();
  if (btnBuyObj) btnBuyObj->setActive(shownDead_);
  if (btnFreeObj) btnFreeObj->setActive(shownDead_);
}

void UiRevival::close() {
  GameObject* panel = UiManager::instance ? UiManager::instance->uiRevivalManager.get() : nullptr;
  (panel ? *panel : gameObject()).setActive(false);
}

void UiRevival::Revival() {
  // A press that comes before the panel caught up with a change buys nothing: the player sees
  // the new price first.
  if (!upToDate()) {
    LoadData();
    return;
  }
  EggPlayerController* p = player();
  Chicken* c = chicken();
  if (!p || !c || !c->IsMaxAge()) return;
  if (p->cashAmount < price) {
    close();
    return;
  }
  p->cashAmount -= price;
  world().prefs().setInt(station::kTotalCashKey, p->cashAmount);
  c->Revival();
  close();
}

void UiRevival::GetFree() {
  AdManager* ads = AdManager::instance;
  if (!ads) return;
  // The wrapper calls back only while this panel exists.
  ads->SetPendingReward(AdManager::kRevival, *this, [this] { RevivalFree(); });
  ads->ShowRewardVideo();
}

void UiRevival::RevivalFree() {
  Chicken* c = chicken();
  if (!c || !c->IsMaxAge()) return;
  c->Revival();
  close();
}

}  // namespace tw
