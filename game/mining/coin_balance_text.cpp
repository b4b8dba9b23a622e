/*
 * Pulls the balance anew on each update instead of waiting for a change, and leaves the label as
 * it is while there is no player.
 */
#include "game/mining/coin_balance_text.h"

#include "game/business/player_controller.h"
#include "game/mining/coin_exchange.h"

namespace tw {

void CoinBalanceText::Update() {
  if (!text || !PlayerController::instance) return;
  text->setText(coin::formatCoins(PlayerController::instance->btcAmount, 5));
}

}  // namespace tw
