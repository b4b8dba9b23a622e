#include "game/lumber/register_lumber.h"

#include "engine/world/type_info.h"
#include "game/lumber/player_log_routines.h"
#include "game/lumber/store_house.h"
#include "game/lumber/tree.h"

namespace tw {

void registerLumberComponents() {
  registerComponent<Tree>();
  registerComponent<StoreHouse>();
  PlayerLogRoutines::registerStations();
}

}  // namespace tw
