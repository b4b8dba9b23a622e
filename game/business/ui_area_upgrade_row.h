// One upgrade row of the area panel: raises the level under `upgradeKey` of the panel's area
// ("PlayerCapacity" is the player's one level, "WorkerCapacity", "TreeLevel"... the area's own).
// The step costs `basePrice` times the current level; at the area's limit for the key (player
// capacity 5, worker capacity 3, or what the area's content can show: store slots, tree models)
// the row shows its maximum mark instead of the step. Too little cash closes the panel, as
// hiring does.
// Depends on engine/ui (UiText), the business areas (block.h) and the business player.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/ui/ui_text.h"
#include "game/business/block.h"

namespace tw {

class UiAreaUpgradeRow : public Component {
  TW_COMPONENT(UiAreaUpgradeRow)
 public:
  std::string upgradeKey;
  int basePrice = 0;
  Ref<Block> block;  // handed over by the area panel
  Ref<UiText> textPrice;
  Ref<UiText> textLevel;
  Ref<GameObject> maxObj;      // the mark shown at the maximum
  Ref<GameObject> upgradeObj;  // the part of the row that shows the step to buy

  void OnEnable() override;

  void LoadData();
  // The buy button.
  void Upgrade();
  bool IsMaxLevel() const;
  int GetPrice() const;

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("upgradeKey", &UiAreaUpgradeRow::upgradeKey)
        .field("basePrice", &UiAreaUpgradeRow::basePrice)
        .field("block", &UiAreaUpgradeRow::block)
        .field("textPrice", &UiAreaUpgradeRow::textPrice)
        .field("textLevel", &UiAreaUpgradeRow::textLevel)
        .field("maxObj", &UiAreaUpgradeRow::maxObj)
        .field("upgradeObj", &UiAreaUpgradeRow::upgradeObj)
        .method("LoadData", &UiAreaUpgradeRow::LoadData)
        .method("Upgrade", &UiAreaUpgradeRow::Upgrade);
  }
};

}  // namespace tw
