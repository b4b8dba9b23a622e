// UiPlayerCapacityUpgrade: shows and sells carry slots.
#include "game/eggfarm/ui_player_capacity_upgrade.h"

#include <string>

#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/eggfarm/egg_player_controller.h"

namespace tw {

EggPlayerController* UiPlayerCapacityUpgrade::player() {
  // Until a player exists the lookup is repeated at each call, so a panel enabled too early can
  // still find it later.
  if (!playerController) playerController = EggPlayerController::instance;
  return playerController.get();
}

void UiPlayerCapacityUpgrade::OnEnable() { LoadDisplay(); }

void UiPlayerCapacityUpgrade::LoadDisplay() {
  const EggPlayerController* p = player();
  if (!p) return;
  if (textAmount) textAmount->setText(std::to_string(p->GetCapacity()));
  if (textPrice) textPrice->setText(std::to_string(p->GetUpgradePriceForCapacity()));
}

void UiPlayerCapacityUpgrade::Upgrade() {
  EggPlayerController* p = player();
  if (!p) return;
  // Capacity and price are both read before anything is changed, so the charge and the stored
  // value belong to the same step. At 20 cash a slot, capacity 3 costs 60: 100 cash becomes 40 and
  // 4 is stored.
  const int capacity = p->GetCapacity();
  const int price = p->GetUpgradePriceForCapacity();
  if (p->cashAmount < price) return;
  p->cashAmount -= price;
  world().prefs().setInt(EggPlayerController::kCapacityKey, capacity + 1);
  LoadDisplay();
}

}  // namespace tw
