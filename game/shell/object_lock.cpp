#include "game/shell/object_lock.h"

#include "engine/store/pref_store.h"
#include "engine/tween/tweens.h"
#include "engine/world/world.h"
#include "game/shell/base_block.h"
#include "game/shell/ui_manager.h"

namespace tw {

void ObjectLock::Start() {
  dataKey = areaObjectKey(gameObject());
  PrefStore& prefs = world().prefs();
  if (prefs.getInt(dataKey) == 1) {
    showUnlocked();
    return;
  }
  if (unlockPrice <= 0) return;  // no payment can start; the label stays as the content has it
  // The remaining price is loaded with or without a label, so a partly paid lock never asks for
  // its full price again after a restart.
  // Never more than the editor's price, nor less than 0: a save holding 2^63 - 1 must not wrap
  // to a negative price and open the lock for free.
  const int remaining = static_cast<int>(prefs.getIntIn(remainPriceKey(), 0, unlockPrice, unlockPrice));
  if (remaining <= 0) {
    // Paid in full, but the game ended in the moment before the unlock was stored: the
    // payment cannot restart on a price of 0, so finish the unlock here (without the shake).
    unlockPrice = 0;
    prefs.setInt(dataKey, 1);
    showUnlocked();
    return;
  }
  unlockPrice = remaining;
  if (unlockText) unlockText->setText(UiManager::FormatNumber(unlockPrice));
}

void ObjectLock::showUnlocked() {
  if (lockObj) lockObj->setActive(false);
  if (holderObj) holderObj->setActive(false);
  if (blockObj) blockObj->setActive(true);
}

void ObjectLock::Unlock() {
  world().prefs().setInt(dataKey, 1);
  showUnlocked();
  if (blockObj) shakeScale(*blockObj, 0.5f, 0.5f, 10, 90.0f, true);
  if (unlockEffect) unlockEffect->restart();
}

bool ObjectLock::IsUnlock() const {
  if (lockObj) return !lockObj->activeSelf();
  if (blockObj) return blockObj->activeSelf();
  return false;
}

}  // namespace tw
