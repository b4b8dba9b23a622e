// The coin panels' shared pieces.
#include "game/mining/coin_panel.h"

#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/business/player_controller.h"
#include "game/shell/sound_haptic_manager.h"

namespace tw {

// Null while there is no business player, so test the result before use.
PlayerController* CoinPanel::player() { return PlayerController::instance; }

void CoinPanel::setInput(std::string text) {
  if (inputField) inputField->setText(std::move(text));
}

void CoinPanel::play(std::string_view sound) {
  if (SoundHapticManager::instance) SoundHapticManager::instance->Play(std::string(sound));
}

void CoinPanel::saveBalances(PlayerController& p) {
  // Both totals are stored as they stand at this moment, so a caller must have finished moving
  // coins and cash before calling.
  p.SaveCoinBalances();
  p.world().prefs().setInt(station::kTotalCashKey, p.cashAmount);
}

void CoinPanel::show(const Ref<UiText>& label, std::string text) {
  if (label) label->setText(std::move(text));
}

}  // namespace tw
