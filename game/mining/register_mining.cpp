/*
 * Makes the component classes of the coin-mining room known to the engine, one registration per
 * class, and then hands over to registerMiningStations for the player's side of the room.
 */
#include "game/mining/register_mining.h"

#include "engine/world/type_info.h"
#include "game/mining/coin_balance_text.h"
#include "game/mining/coin_panel_spot.h"
#include "game/mining/document_spawn.h"
#include "game/mining/manufacture.h"
#include "game/mining/mining_stations.h"
#include "game/mining/server.h"
#include "game/mining/server_rack.h"
#include "game/mining/ui_bank.h"
#include "game/mining/ui_staking.h"
#include "game/mining/ui_swap.h"

namespace tw {

// PaidStation is not listed, being abstract through showUnlocked; a class built on it, such as
// ServerRack, is registered itself.
void registerMiningComponents() {
  registerComponent<Manufacture>();
  registerComponent<ServerRack>();
  registerComponent<Server>();
  registerComponent<DocumentSpawn>();
  registerComponent<CoinPanelSpot>();
  registerComponent<CoinBalanceText>();
  registerComponent<UiBank>();
  registerComponent<UiSwap>();
  registerComponent<UiStaking>();
  registerMiningStations();
}

}  // namespace tw
