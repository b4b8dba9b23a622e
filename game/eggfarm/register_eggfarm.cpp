/*
 * Registers the farm's component classes with the engine one by one, then has the player class
 * register its stations. A component added to the farm needs both its include and its own line in
 * the function below.
 */
#include "game/eggfarm/register_eggfarm.h"

#include "engine/world/type_info.h"
#include "game/eggfarm/ai_target.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/egg.h"
#include "game/eggfarm/egg_block.h"
#include "game/eggfarm/egg_box.h"
#include "game/eggfarm/egg_customer.h"
#include "game/eggfarm/egg_customer_manager.h"
#include "game/eggfarm/egg_player_controller.h"
#include "game/eggfarm/first_steps_guide.h"
#include "game/eggfarm/last_day_warning.h"
#include "game/eggfarm/shelf_box.h"
#include "game/eggfarm/ui_player_capacity_upgrade.h"
#include "game/eggfarm/ui_revival.h"
#include "game/eggfarm/ui_upgrade.h"
#include "game/eggfarm/welcome_back_ledger.h"

namespace tw {

void registerEggfarmComponents() {
  registerComponent<EggBlock>();
  registerComponent<Egg>();
  registerComponent<EggBox>();
  // The base EggSlotRow has no line here: ShelfBox lists the inherited fields, such as dataKey and
  // count, in its own describe().
  registerComponent<ShelfBox>();
  registerComponent<EggPlayerController>();
  registerComponent<Chicken>();
  registerComponent<AITarget>();
  registerComponent<EggCustomerManager>();
  registerComponent<EggCustomer>();
  registerComponent<UiUpgrade>();
  registerComponent<UiRevival>();
  registerComponent<UiPlayerCapacityUpgrade>();
  registerComponent<WelcomeBackLedger>();
  registerComponent<LastDayWarning>();
  registerComponent<FirstStepsGuide>();
  // The stations are registered through the player class, so a caller of this function needs no
  // second call for them.
  EggPlayerController::registerStations();
}

}  // namespace tw
