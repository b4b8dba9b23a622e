// An area upgrade row: its price, its maximum and the purchase.
#include "game/business/ui_area_upgrade_row.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/world/world.h"
#include "game/business/player_controller.h"
#include "game/business/ui_area_panel.h"
#include "game/shell/ui_manager.h"

namespace tw {

void UiAreaUpgradeRow::OnEnable() { LoadData(); }

// Without an area the row counts as full, which keeps Upgrade from selling anything. A limit of 0
// or less means no limit, so such a key can be raised without end.
bool UiAreaUpgradeRow::IsMaxLevel() const {
  if (!block) return true;
  const int max = block->UpgradeLimit(upgradeKey);
  return max > 0 && block->GetUpgradeLevel(upgradeKey) >= max;
}

// A basePrice of 200 at level 3 gives 600, and level 0 costs nothing. The product is formed in 64
// bits and then clamped, so a huge level gives INT_MAX instead of wrapping, and a negative one
// gives 0.
int UiAreaUpgradeRow::GetPrice() const {
  if (!block) return 0;
  const std::int64_t price = static_cast<std::int64_t>(basePrice) * block->GetUpgradeLevel(upgradeKey);
  return static_cast<int>(std::clamp<std::int64_t>(price, 0, INT_MAX));
}

void UiAreaUpgradeRow::LoadData() {
  if (!block) return;
  const bool max = IsMaxLevel();
  if (maxObj) maxObj->setActive(max);
  if (upgradeObj) upgradeObj->setActive(!max);
  if (textLevel) textLevel->setText(std::to_string(block->GetUpgradeLevel(upgradeKey)));
  if (textPrice) textPrice->setText(UiManager::FormatNumber(GetPrice()));
}

void UiAreaUpgradeRow::Upgrade() {
  PlayerController* player = PlayerController::instance;
  if (!block || !player || IsMaxLevel()) return;
  const int price = GetPrice();
  // The cash is taken before the level rises, so a refused payment changes nothing in the area.
  if (!player->SpendCash(price)) {
    closeAreaPanelOf(*this);
    return;
  }
  block->IncreaseUpgradeLevel(upgradeKey);
  LoadData();
}

void UiAreaUpgradeRow::checkContent(std::vector<std::string>& problems) const {
  if (upgradeKey.empty()) problems.push_back("UiAreaUpgradeRow has no upgradeKey");
  if (!textPrice) problems.push_back("UiAreaUpgradeRow has no textPrice");
}

}  // namespace tw
