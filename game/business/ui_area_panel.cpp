// The area panel: handing the area to its rows.
#include "game/business/ui_area_panel.h"

#include "engine/world/game_object.h"
#include "game/business/ui_area_upgrade_row.h"
#include "game/business/ui_worker.h"

namespace tw {

void UiAreaPanel::OnEnable() { LoadRows(); }

void UiAreaPanel::LoadRows() {
  // Hidden rows are given the area too, but only visible ones are drawn here; a hidden row draws
  // itself in its OnEnable when it is shown later.
  for (UiWorker* worker : gameObject().getComponentsInChildren<UiWorker>(true)) {
    worker->block = block;
    if (worker->isActiveAndEnabled()) worker->LoadOfficeWorkerUI();
  }
  for (UiAreaUpgradeRow* row : gameObject().getComponentsInChildren<UiAreaUpgradeRow>(true)) {
    row->block = block;
    if (row->isActiveAndEnabled()) row->LoadData();
  }
}

void UiAreaPanel::Close() { gameObject().setActive(false); }

// Looks up through the parents, so a row may sit at any depth inside the panel.
void closeAreaPanelOf(Component& row) {
  if (UiAreaPanel* panel = row.gameObject().getComponentInParent<UiAreaPanel>()) {
    panel->Close();
    return;
  }
  row.gameObject().setActive(false);
}

}  // namespace tw
