// The character shop's refresh and random unlock.
#include "game/shell/player_shop.h"

#include "engine/platform/log.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"

namespace tw {

void PlayerShop::Awake() { claimInstance(); }

void PlayerShop::OnDestroy() { releaseInstance(); }

// Character 0 needs no stored key. For the rest only exactly 1 counts, so a missing key reads as
// locked.
bool PlayerShop::isAvailable(int index) const {
  return index == 0 || world().prefs().getInt(characterKey(index)) == 1;
}

// `index` is not range-checked here, so callers must pass a valid entry; an unset button is
// skipped.
void PlayerShop::setPressable(int index, bool pressable) {
  if (const Ref<UiButton>& button = characterButtons[index]) button->interactable = pressable;
}

void PlayerShop::CharactersAvailable() {
  for (int i = 0; i < static_cast<int>(characterButtons.size()); ++i) setPressable(i, isAvailable(i));
}

void PlayerShop::UnlockRandom() {
  std::vector<int> locked;
  for (int i = 1; i < static_cast<int>(characterButtons.size()); ++i)
    if (world().prefs().getInt(characterKey(i)) == 0) locked.push_back(i);
  if (locked.empty()) {
    logInfo("all items are unlocked");
    return;
  }
  // Both ends of the draw are included, hence size - 1: with characters 2 and 5 locked it draws 0
  // or 1. The empty list has to be ruled out before this.
  const int chosen = locked[world().random().fromTo(0, static_cast<int>(locked.size()) - 1)];
  world().prefs().setInt(characterKey(chosen), 1);
  setPressable(chosen, true);
}

}  // namespace tw
