// Choosing and buying in the salon's shops.
#include "game/business/hair_shop_base.h"

#include "engine/world/game_object.h"
#include "game/business/player_controller.h"
#include "game/shell/sound_haptic_manager.h"
#include "game/shell/ui_manager.h"

namespace tw {

// Cash equal to the price is enough: 10 buys an item priced 10. A refused choice returns before
// the marks and the vibration.
void HairShopBase::Select(int index) {
  const PlayerController* player = PlayerController::instance;
  if (!player || player->cashAmount < GetItemPrice(index)) return;
  currIndex = index;
  // The whole row is walked so that the previous mark goes out as the new one lights.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i]) continue;
    if (GameObject* mark = items[i]->findChild(kActiveChild)) mark->setActive(static_cast<int>(i) == index);
  }
  if (SoundHapticManager::instance) SoundHapticManager::instance->Vibrate();
}

void HairShopBase::Apply() {
  PlayerController* player = PlayerController::instance;
  if (!player) return;
  // Priced and checked again, because the cash may have changed since Select.
  const int price = GetItemPrice(currIndex);
  if (player->cashAmount < price) return;
  // Stored by the player's autosave within a second.
  player->cashAmount -= price;
  // The choice goes in before the station is shown below, so it first appears with it.
  GameObject* station = applyChoice(currIndex);
  if (UiManager::instance)
    if (GameObject* panel = UiManager::instance->moveToPlayPanel.get()) panel->setActive(true);
  gameObject().setActive(false);
  if (station) station->setActive(true);
}

void HairShopBase::checkContent(std::vector<std::string>& problems) const {
  // Empty slots pass, as Select skips them too.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] && !items[i]->findChild(kActiveChild))
      problems.push_back("item " + std::to_string(i) + " has no child named \"active\"");
}

}  // namespace tw
