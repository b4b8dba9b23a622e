/*
 * Registers the yard's three component classes with the engine, then adds the player's lumber
 * stations to the shared station table.
 */
#include "game/lumber/register_lumber.h"

#include "engine/world/type_info.h"
#include "game/lumber/lumber_jack.h"
#include "game/lumber/player_log_routines.h"
#include "game/lumber/store_house.h"
#include "game/lumber/tree.h"

namespace tw {

void registerLumberComponents() {
  registerComponent<Tree>();
  registerComponent<StoreHouse>();
  registerComponent<LumberJack>();
  PlayerLogRoutines::registerStations();
}

}  // namespace tw
