// The shared player's money: collecting cash piles, counting cash in and saving the total.
#include <climits>

#include "engine/store/pref_store.h"
#include "engine/tween/tweens.h"
#include "engine/world/world.h"
#include "game/shell/carrying_player.h"
#include "game/shell/money_group.h"
#include "game/shell/sound_haptic_manager.h"

namespace tw {

namespace {
constexpr double kBillInterval = 0.05;
constexpr float kBillJumpHeight = 0.2f;
constexpr float kBillJumpTime = 0.05f;
constexpr double kCashUnitInterval = 0.05;
constexpr double kSaveInterval = 1.0;
}  // namespace

Task CarryingPlayer::GetMoney(Ref<MoneyGroup> group) {
  isGetCashes = true;
  while (true) {
    if (!group || group->count <= 0) {
      isGetCashes = false;
      co_return;
    }
    // While the player is away (flag cleared) the collection idles until the pile is empty;
    // coming back starts a second one beside it.
    GameObject* bill = group->GetLast();
    if (bill && isGetCashes) {
      group->RemoveLast();
      GameObject& copy = world().instantiate(*bill, group->gameObject().parent());
      matchWorldPlacement(copy, *bill);
      copy.setActive(true);
      const glm::vec3 target = cashDest ? cashDest->position() : gameObject().position();
      Ref<CarryingPlayer> self(this);
      Ref<GameObject> flying(&copy);
      jump(copy, target, kBillJumpHeight, 1, kBillJumpTime).onComplete([self, flying] {
        // The bill is counted even if the player left the pile while it flew; a player that
        // cannot run a sequence just now (switched off) still gets it.
        if (self && self->isActiveAndEnabled())
          self->startSequence(self->GetCash(1, true));
        else if (self)
          self->addCashUnit();
        if (flying) flying->world().destroy(*flying);
      });
    }
    co_await wait(kBillInterval);
  }
}

Task CarryingPlayer::GetCash(int amount, bool playSound) {
  bool soundThisUnit = true;
  while (amount > 0) {
    addCashUnit();
    --amount;
    if (playSound && soundThisUnit && SoundHapticManager::instance)
      SoundHapticManager::instance->PlayRandomMoneySound();
    soundThisUnit = !soundThisUnit;
    co_await wait(kCashUnitInterval);
  }
}

void CarryingPlayer::addCashUnit() {
  // Cash is a 32-bit total: it stops at the largest value instead of wrapping negative.
  if (cashAmount < INT_MAX) ++cashAmount;
}

int CarryingPlayer::storedCash() const {
  // Saturated, not wrapped: 2^31 in an edited save must not read as -2^31. The game itself never
  // stores less than 0; a negative total in a damaged save reads as it always has.
  return static_cast<int>(world().prefs().getIntIn(station::kTotalCashKey, INT_MIN, INT_MAX, 0));
}

Task CarryingPlayer::AutoSaveAssets() {
  while (true) {
    co_await wait(kSaveInterval);
    SaveAssets();
  }
}

void CarryingPlayer::SaveAssets() {
  // Compared with the stored value as it reads, so that loading a clamped total alone writes
  // nothing.
  if (storedCash() != cashAmount) world().prefs().setInt(station::kTotalCashKey, cashAmount);
}

}  // namespace tw
