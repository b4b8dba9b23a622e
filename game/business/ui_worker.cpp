// The hiring panel: what it shows and the hire.
#include "game/business/ui_worker.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/world/world.h"
#include "game/business/player_controller.h"
#include "game/business/ui_area_panel.h"
#include "game/shell/ui_manager.h"

namespace tw {

namespace {
void show(GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}
// The group around a label, or null without the label; show accepts null, so callers need no check
// of their own.
GameObject* parentOf(const Ref<UiText>& text) { return text ? text->gameObject().parent() : nullptr; }
}  // namespace

// With 2 initial workers, the hire made at 2 staff costs 500 and the one at 4 costs (4 - 2) x 500
// + 500 = 1500. With fewer staff than the initial number the formula gives 0 or less, and the
// clamp makes that free.
int UiWorker::HirePrice(int hired, int initWorkers) {
  // Worked out wide: a hand-edited staff count must not wrap the price negative.
  const std::int64_t price =
      (static_cast<std::int64_t>(hired) - initWorkers) * kHirePriceStep + kHirePriceStep;
  return static_cast<int>(std::clamp<std::int64_t>(price, 0, INT_MAX));
}

void UiWorker::OnEnable() { LoadOfficeWorkerUI(); }

void UiWorker::LoadOfficeWorkerUI() {
  if (!block) return;
  show(btnUpgrade.get(), block->gameObject().name() != kImmigrationArea);
  officeWorkerNum = block->GetOfficeWorkerNum();
  // At or above the maximum counts as full, so a count beyond it still shows the label. The label
  // and the price group are switched in opposition: one of them shows, never both.
  const bool full = officeWorkerNum >= block->maxWorkers;
  if (textMaxOfficeWorker) show(&textMaxOfficeWorker->gameObject(), full);
  show(parentOf(textOfficeWorkerPrice), !full);
  if (textNumberOfficeWorker) {
    textNumberOfficeWorker->setText(std::to_string(officeWorkerNum));
    show(textNumberOfficeWorker->gameObject().parent(), true);
  }
  if (textOfficeWorkerPrice)
    textOfficeWorkerPrice->setText(UiManager::FormatNumber(HirePrice(officeWorkerNum, block->initWorkers)));
}

void UiWorker::AddOfficeWorker() {
  // The limit and the price both use the count from the last LoadOfficeWorkerUI, which is also the
  // count the shown price was made from.
  if (!block || officeWorkerNum >= block->maxWorkers) return;
  PlayerController* player = PlayerController::instance;
  if (!player) return;
  const int price = HirePrice(officeWorkerNum, block->initWorkers);
  if (!player->SpendCash(price)) {
    closeAreaPanelOf(*this);
    return;
  }
  block->AddOfficeWorker();
  // Reads the count again after the hire; the next press is judged and priced by it.
  LoadOfficeWorkerUI();
}

void UiWorker::checkContent(std::vector<std::string>& problems) const {
  // The parent is what gets hidden when the area is full, so a label without one would leave the
  // price on show.
  if (!textOfficeWorkerPrice || !textOfficeWorkerPrice->gameObject().parent())
    problems.push_back("UiWorker needs textOfficeWorkerPrice inside a price group");
  if (!textMaxOfficeWorker) problems.push_back("UiWorker has no textMaxOfficeWorker");
  if (!textNumberOfficeWorker) problems.push_back("UiWorker has no textNumberOfficeWorker");
}

}  // namespace tw
