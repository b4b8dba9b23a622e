// A station bought in steps: its key, its remaining price and its unlocking.
#include "game/mining/paid_station.h"

#include <algorithm>
#include <climits>

#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/business/block.h"
#include "game/shell/ui_manager.h"

namespace tw {

// Without a Block above it the key starts with the space alone. Since the key is built from object
// names, renaming the area or the station loses its saved purchase.
bool PaidStation::loadLockState() {
  block = gameObject().getComponentInParent<Block>();
  dataKey = (block ? block->gameObject().name() : std::string()) + " " + gameObject().name();
  if (world().prefs().getInt(dataKey, 0) == 1) return true;
  // The editor's price is the fallback until the first payment; after that the stored remainder
  // replaces it.
  unlockPrice = static_cast<int>(world().prefs().getIntIn(remainPriceKey(), 0, INT_MAX, unlockPrice));
  showPrice();
  return false;
}

bool PaidStation::IsUnlocked() const { return !dataKey.empty() && world().prefs().getInt(dataKey, 0) == 1; }

void PaidStation::showPrice() {
  if (unlockText) unlockText->setText("$" + UiManager::FormatNumber(unlockPrice));
}

void PaidStation::Pay(int amount) {
  // A negative amount counts as 0 and overpaying stops at 0: with 30 left, paying 50 leaves 0.
  // Reaching 0 does not unlock by itself; the caller has to call Unlock.
  unlockPrice = std::max(0, unlockPrice - std::max(0, amount));
  world().prefs().setInt(remainPriceKey(), unlockPrice);
  showPrice();
}

void PaidStation::Unlock() {
  if (IsUnlocked()) return;
  unlockPrice = 0;
  world().prefs().setInt(dataKey, 1);
  showUnlocked();
}

}  // namespace tw
