// The pay of a finished service, through the player's GetCash.
#include "game/business/service_pay.h"

#include "engine/world/world.h"
#include "game/business/player_controller.h"

namespace tw {

int payForService(World& world, int minPay, int maxPay, bool playSound) {
  const int amount = world.random().fromTo(minPay, maxPay);
  PlayerController* player = PlayerController::instance;
  if (player && player->isActiveAndEnabled()) player->startSequence(player->GetCash(amount, playSound));
  return amount;
}

}  // namespace tw
