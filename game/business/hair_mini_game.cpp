// The shared hold, emit, finish and close of the hair salon's mini-games.
#include "game/business/hair_mini_game.h"

#include <algorithm>

#include "engine/world/scheduler.h"
#include "engine/world/world.h"
#include "game/business/bed.h"
#include "game/business/player_controller.h"
#include "game/shell/sound_haptic_manager.h"
#include "game/shell/ui_manager.h"

namespace tw {

namespace {
// Sums of 0.05 s steps and frame times drift by far less than this.
constexpr double kTimeTolerance = 1e-6;

void vibrate() {
  if (SoundHapticManager::instance) SoundHapticManager::instance->Vibrate();
}

void showMoveToPlay(bool show) {
  if (!UiManager::instance) return;
  if (GameObject* panel = UiManager::instance->moveToPlayPanel.get()) panel->setActive(show);
}
}  // namespace

double HairMiniGame::now() const { return world().time().time; }

void HairMiniGame::begin() {
  if (finished_) return;
  prepare();
  if (handAni) {
    handAni->gameObject().setActive(true);
    handAni->setEnabled(true);
  }
  const bool wasWorking = working();
  working() = true;
  // A second press while held changes nothing; a press after a release takes over from the
  // sequence still in its pause, so the next part appears at once and only one sequence runs.
  if (wasWorking && world().scheduler().isRunning(emit_)) return;
  if (emit_) stopSequence(emit_);
  emit_ = startSequence(Emit());
}

void HairMiniGame::end() {
  if (handAni) {
    handAni->setEnabled(false);
    handAni->gameObject().setActive(false);
  }
  working() = false;
}

Task HairMiniGame::Emit() {
  // The moment the next part is due: every part whose moment has passed appears in this frame.
  // A press soon after a release waits out the step the last part began, so tapping the control
  // is never faster than holding it.
  double due = std::max(nextDue_, now());
  while (true) {
    if (working() && !toAppear().empty()) {
      while (working() && !toAppear().empty() && due <= now() + kTimeTolerance) {
        appearNext();
        due += kStep;
        nextDue_ = due;
      }
      co_await wait(due - now());
      continue;
    }
    // The pause is counted from the last step's end, not from the frame that noticed it.
    const double pauseEnd = std::max(due, now() - kStep) + kIdleWait;
    co_await wait(pauseEnd - now());
    if (toAppear().empty()) {
      finish(pauseEnd);
      co_return;
    }
    if (!working()) co_return;
    due = std::max(nextDue_, now());
  }
}

void HairMiniGame::appearNext() {
  std::vector<Ref<GameObject>>& parts = toAppear();
  const Ref<GameObject> part = parts.front();
  parts.erase(parts.begin());
  if (part) part->setActive(true);
}

void HairMiniGame::finish(double finishAt) {
  if (finished_) return;
  finished_ = true;
  end();
  showMoveToPlay(false);
  finishLook();
  vibrate();
  invoke(closeCall(), std::max(0.0, kCloseDelay - (now() - finishAt)));
}

void HairMiniGame::close() {
  gameObject().setActive(false);
  PlayerController* player = PlayerController::instance;
  if (player && player->mainCamera) player->mainCamera->show();
  world().destroy(gameObject());
  if (UiManager::instance) UiManager::instance->SetJoystickVisible(true);
  if (!player) return;
  Bed* bed = player->currBed.get();
  if (!bed) return;
  // The player's own service: paid with the money sound, and, with nobody named as the one
  // serving, no carried item is taken for it (the player carried nothing to the basin).
  bed->isPlayerMedicating = true;
  bed->whoMedicating = nullptr;
  bed->CompleteMedicating();
}

}  // namespace tw
