// The shared player's stations: the look-up in the station table, trigger-area swelling, cash
// piles, locks and their payment, bins, and the stay timer of panel spots.
#include "engine/physics/collider.h"
#include "engine/store/pref_store.h"
#include "engine/tween/tweens.h"
#include "engine/world/world.h"
#include "game/shell/carrying_player.h"
#include "game/shell/money_group.h"
#include "game/shell/object_lock.h"
#include "game/shell/payment_steps.h"
#include "game/shell/sprite_progress.h"
#include "game/shell/ui_manager.h"

namespace tw {

namespace {
constexpr float kAreaSwell = 1.3f;
constexpr float kLockSwell = 1.2f;
constexpr float kSwellTime = 0.25f;
constexpr float kShrinkTime = 0.15f;
constexpr double kPaymentInterval = 0.01;
constexpr float kThrowJumpHeight = 0.25f;
// Shorter than kThrowInterval: an item's 0.1 s jump is over before the next one leaves 0.15 s
// after it.
constexpr float kThrowTime = 0.1f;
constexpr double kThrowInterval = 0.15;

bool isStation(const GameObject& volume) { return volume.compareTag(station::kTriggerTag); }

// Null when the volume has no ring under it; the callers test for that, so a spot works without
// one.
SpriteProgress* ringOf(const GameObject& volume) {
  return volume.getComponentInChildren<SpriteProgress>(true);
}
}  // namespace

// --- Dispatch -------------------------------------------------------------------------------

StationTable& CarryingPlayer::stations() {
  // Built on the first call and then shared by every player, which is why the handlers take the
  // player as an argument instead of holding one.
  static StationTable table;
  return table;
}

// Ties each station name to what happens on entering, staying and leaving; the OnTrigger methods
// below pass their volume to this table. Exit handlers mostly just clear a flag: the running
// sequence sees it after its next wait and winds down by itself.
void CarryingPlayer::registerStations() {
  constexpr std::string_view kModule = "shell";
  StationTable& table = stations();
  table.add<CarryingPlayer>(
      station::kMoneyTrigger, kModule,
      {.enter = &CarryingPlayer::enterMoneyPile,
       .exit = [](CarryingPlayer& player, GameObject&) { player.isGetCashes = false; }});
  // The parent of the volume is scaled here, not the volume itself, and leaveLock scales that same
  // parent back to 1.
  table.add<CarryingPlayer>(station::kObjectTrigger, kModule,
                            {.enter =
                                 [](CarryingPlayer&, GameObject& volume) {
                                   if (volume.parent()) scaleTo(*volume.parent(), kLockSwell, kSwellTime);
                                 },
                             .stay = &CarryingPlayer::stayOnLock,
                             .exit = &CarryingPlayer::leaveLock});
  table.add<CarryingPlayer>(
      station::kBinTrigger, kModule,
      {.enter = &CarryingPlayer::enterBin,
       .exit = [](CarryingPlayer& player, GameObject&) { player.isThrowObjects = false; }});
  // There is no enter handler: stayOnPanelSpot notices a new spot by itself, and it returns true
  // once per stay, so the panel opens once however long the player stands there.
  table.add<CarryingPlayer>(station::kUIUpgradeTrigger, kModule,
                            {.stay =
                                 [](CarryingPlayer& player, GameObject& volume) {
                                   if (player.stayOnPanelSpot(volume)) player.openUpgradePanel(volume);
                                 },
                             .exit =
                                 [](CarryingPlayer& player, GameObject& volume) {
                                   player.leavePanelSpot(volume);
                                   player.leaveUpgradeSpot(volume);
                                 }});
}

// Swelling goes by tag, not by name: any volume tagged "TriggerArea" swells, whatever it is.
void CarryingPlayer::OnTriggerEnter(Collider& collider) {
  GameObject& volume = collider.gameObject();
  // Done before the station test, so that an area which is no station still swells.
  if (volume.compareTag(station::kTriggerAreaTag)) scaleTo(volume, kAreaSwell, kSwellTime);
  if (!isStation(volume)) return;
  stations().enter(*this, volume);
}

void CarryingPlayer::OnTriggerStay(Collider& collider) {
  GameObject& volume = collider.gameObject();
  if (!isStation(volume)) return;
  stations().stay(*this, volume);
}

void CarryingPlayer::OnTriggerExit(Collider& collider) {
  GameObject& volume = collider.gameObject();
  // The way back is to scale 1, not to the scale found on entering, so a swelling area has to be
  // authored at scale 1.
  if (volume.compareTag(station::kTriggerAreaTag)) scaleTo(volume, 1.0f, kShrinkTime);
  if (!isStation(volume)) return;
  // Every pick-up spot has an "Objs" child holding what is picked: leaving one ends the pick-up,
  // whichever level's station it is.
  if (volume.findChild(station::kObjsChild)) isGetObjects = false;
  stations().exit(*this, volume);
}

// --- Cash piles -----------------------------------------------------------------------------

void CarryingPlayer::enterMoneyPile(GameObject& volume) {
  if (isGetCashes) return;
  MoneyGroup* group = volume.getComponentInParent<MoneyGroup>();
  if (!group || group->count <= 0) return;
  startSequence(GetMoney(group));
}

// --- Locks ----------------------------------------------------------------------------------

void CarryingPlayer::stayOnLock(GameObject& volume) {
  // While a payment runs the timer stands still. UnlockObject puts it back to 0 when it ends, so a
  // further payment needs a full stay again.
  if (isUnlockObj) return;
  unlockObjTriggerStayTime += frameTime();
  if (!stayExceeds(unlockObjTriggerStayTime, kStayToAct)) return;
  // With no cash the timer stays past the threshold, so a payment starts on the first step
  // after cash arrives.
  ObjectLock* lock = volume.getComponentInParent<ObjectLock>();
  if (!lock || lock->unlockPrice <= 0 || cashAmount <= 0) return;
  startSequence(UnlockObject(lock));
}

// Clearing the flag stops a running payment after its current wait. What was paid until then stays
// deducted from the lock's price, and a later visit goes on from there.
void CarryingPlayer::leaveLock(GameObject& volume) {
  if (volume.parent()) scaleTo(*volume.parent(), 1.0f, kShrinkTime);
  isUnlockObj = false;
  unlockObjTriggerStayTime = 0;
}

// Pays the lock off in small steps, one per kPaymentInterval, until the price is gone, the cash
// runs out or the player leaves. The lock is tested again after each wait, because it may have
// been destroyed meanwhile; the loop then ends and the flag and timer are still reset.
Task CarryingPlayer::UnlockObject(Ref<ObjectLock> lock) {
  isUnlockObj = true;
  while (lock) {
    // Tested before the busy flag: a price paid off just before the player left still unlocks.
    if (lock->unlockPrice <= 0) {
      lock->Unlock();
      vibrate();
      break;
    }
    if (cashAmount <= 0 || !isUnlockObj) break;
    const int step = paymentStep(lock->unlockPrice, cashAmount);
    // Price and cash drop by the same step, so the cash lost always equals the price paid.
    lock->unlockPrice -= step;
    cashAmount -= step;
    // Stored at each step, so a half-paid lock has its remaining price in the store and not only
    // in memory.
    world().prefs().setInt(lock->remainPriceKey(), lock->unlockPrice);
    if (lock->unlockText) lock->unlockText->setText(UiManager::FormatNumber(lock->unlockPrice));
    vibrate();
    co_await wait(kPaymentInterval);
  }
  isUnlockObj = false;
  unlockObjTriggerStayTime = 0;
}

// --- Bins -----------------------------------------------------------------------------------

void CarryingPlayer::enterBin(GameObject& volume) {
  if (listCarry.empty() || !canThrowCarried()) return;
  // The bin's first child is its hole; a bin without one takes the items at the volume.
  GameObject* hole = volume.childCount() > 0 ? volume.child(0) : &volume;
  startSequence(ThrowObjects(hole));
}

// Throws one carried item per kThrowInterval until the stack is empty or leaving the bin clears
// the flag. An item already in the air still finishes its jump and is destroyed.
Task CarryingPlayer::ThrowObjects(Ref<GameObject> binHole) {
  isThrowObjects = true;
  while (!listCarry.empty() && isThrowObjects) {
    if (GameObject* item = carryStack().pop()) {
      // Half of the item's own size, taken from x for all axes: an item at 0.8 shrinks to 0.4
      // while it flies.
      scaleTo(*item, item->localScale().x * 0.5f, kThrowTime);
      // If the hole is gone by now, the item jumps on the spot and is destroyed there.
      const glm::vec3 target = binHole ? binHole->position() : item->position();
      Ref<GameObject> thrown(item);
      jump(*item, target, kThrowJumpHeight, 1, kThrowTime).onComplete([thrown] {
        if (thrown) thrown->world().destroy(*thrown);
      });
    }
    vibrate();
    co_await wait(kThrowInterval);
  }
  isThrowObjects = false;
}

// --- Panel spots ----------------------------------------------------------------------------

bool CarryingPlayer::stayOnPanelSpot(GameObject& volume) {
  // One timer serves all panel spots. A stay on a different volume than last time empties the old
  // ring and starts counting from 0.
  if (uiTriggerSpot_.get() != &volume) {
    if (GameObject* previous = uiTriggerSpot_.get())
      if (SpriteProgress* ring = ringOf(*previous)) ring->SetValue(0);
    uiTriggerSpot_ = &volume;
    isUITrigger = false;
    uiTriggerStayTime = 0;
  }
  // Already reported for this stay; stays so until the player leaves or another spot takes over
  // the timer.
  if (isUITrigger) return false;
  uiTriggerStayTime += frameTime();
  if (stayExceeds(uiTriggerStayTime, kStayToAct)) {
    isUITrigger = true;
    return true;
  }
  // The ring shows the share of the wait that has passed: half of kStayToAct gives 0.5. The step
  // that reaches the threshold returns before this.
  if (SpriteProgress* ring = ringOf(volume))
    ring->SetValue(static_cast<float>(uiTriggerStayTime / kStayToAct));
  return false;
}

// Forgetting the spot makes the next stay count from 0, even on the same volume.
void CarryingPlayer::leavePanelSpot(GameObject& volume) {
  uiTriggerSpot_ = nullptr;
  isUITrigger = false;
  uiTriggerStayTime = 0;
  if (SpriteProgress* ring = ringOf(volume)) ring->SetValue(0);
}

void CarryingPlayer::openPanel(GameObject* panel) {
  if (!panel) return;
  // A panel that is already showing is switched off first, so that switching it on runs its
  // components' OnEnable again, as LevelMenu needs to rebuild its rows.
  if (panel->activeSelf()) panel->setActive(false);
  panel->setActive(true);
}

}  // namespace tw
