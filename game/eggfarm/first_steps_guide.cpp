// Choosing the guide's step and showing it.
#include "game/eggfarm/first_steps_guide.h"

#include <cmath>

#include "engine/world/world.h"
#include "game/eggfarm/egg_box.h"
#include "game/eggfarm/egg_player_controller.h"
#include "game/shell/money_group.h"
#include "game/shell/object_lock.h"
#include "game/shell/ui_manager.h"

namespace tw {

FirstStepsGuide::Step FirstStepsGuide::currentStep() const {
  if (!UiManager::instance || !UiManager::instance->tapToStart) return Step::None;
  if (!firstLock || firstLock->IsUnlock()) return Step::None;
  const EggPlayerController* player = EggPlayerController::instance;
  if (!player) return Step::None;
  // The latest step the player can take comes first: eggs in hand go to the shelf, cash on the
  // pile is taken, cash enough for the lock (or a lock already part paid) is paid in.
  if (!player->listCarry.empty()) return Step::FillShelf;
  if (pile && pile->count > 0) return Step::TakeCash;
  if (player->cashAmount > 0 && player->cashAmount >= firstLock->unlockPrice) return Step::PayLock;
  return Step::PickEggs;
}

void FirstStepsGuide::show(Step step) {
  GameObject* spot = nullptr;
  std::string_view text;
  switch (step) {
    case Step::PickEggs:
      spot = boxSpot.get(), text = kPickEggsText;
      break;
    case Step::FillShelf:
      spot = shelfSpot.get(), text = kFillShelfText;
      break;
    case Step::TakeCash:
      spot = pileSpot.get(), text = kTakeCashText;
      break;
    case Step::PayLock:
      spot = lockSpot.get(), text = kPayLockText;
      break;
    case Step::None:
      break;
  }
  if (hint) hint->setActive(step != Step::None);
  if (hintText && step != Step::None) hintText->setText(std::string(text));
  if (!arrow) return;
  arrow->setActive(spot != nullptr);
  if (!spot) return;
  const float bob = kArrowBob * static_cast<float>(std::sin(3.0 * world().time().unscaledTime));
  arrow->setPosition(spot->position() + glm::vec3(0, kArrowHeight + bob, 0));
}

void FirstStepsGuide::Update() { show(currentStep()); }

void FirstStepsGuide::checkContent(std::vector<std::string>& problems) const {
  if (!firstLock) problems.push_back("firstLock: the guide needs the lock that ends it");
}

}  // namespace tw
