// The area panel: the HUD's upgrade panel object in a business level, opened by the player after
// 1.5 s on an area's "UIUpgradeTrigger" for the area among the spot's parents. It holds the
// area's hiring row (UiWorker) and its upgrade rows (UiAreaUpgradeRow) and hands them the area
// each time it is shown, so the rows always act on the area the panel was opened for.
// Depends on the business areas (block.h) and the panel's rows.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/reflect.h"
#include "game/business/block.h"

namespace tw {

class UiAreaPanel : public Component {
  TW_COMPONENT(UiAreaPanel)
 public:
  Ref<Block> block;  // set by the player when it opens the panel

  void OnEnable() override;
  // The close button; the rows close the panel too when the player cannot pay.
  void Close();
  // The rows take the panel's area and show it afresh.
  void LoadRows();

  template <class R>
  static void describe(R& r) {
    r.field("block", &UiAreaPanel::block)
        .method("Close", &UiAreaPanel::Close)
        .method("LoadRows", &UiAreaPanel::LoadRows);
  }
};

// Closes the area panel that holds `row`, or the row's own object outside any panel.
void closeAreaPanelOf(Component& row);

}  // namespace tw
