/*
 * Registers the component classes included below by type, then has the player class add the
 * business stations to the station table, so a single call sets up both.
 */
#include "game/business/register_business.h"

#include "engine/world/type_info.h"
#include "game/business/bed.h"
#include "game/business/block.h"
#include "game/business/carry_person.h"
#include "game/business/clean.h"
#include "game/business/customer.h"
#include "game/business/hair_cutting.h"
#include "game/business/hair_shop.h"
#include "game/business/hair_spot.h"
#include "game/business/hair_washing.h"
#include "game/business/officer.h"
#include "game/business/player_controller.h"
#include "game/business/police.h"
#include "game/business/shampoo_shop.h"
#include "game/business/sitting_trigger.h"
#include "game/business/spawn_manager.h"
#include "game/business/star_rating.h"
#include "game/business/ui_area_panel.h"
#include "game/business/ui_area_upgrade_row.h"
#include "game/business/ui_worker.h"

namespace tw {

void registerBusinessComponents() {
  registerComponent<Block>();
  // PlayerController's describe runs CarryingPlayer's first, so the shared player's fields are
  // described through this one type.
  registerComponent<PlayerController>();
  registerComponent<StarRating>();
  registerComponent<SpawnManager>();
  registerComponent<Customer>();
  registerComponent<SittingTrigger>();
  registerComponent<Bed>();
  registerComponent<Clean>();
  registerComponent<CarryPerson>();
  registerComponent<Officer>();
  registerComponent<Police>();
  registerComponent<UiWorker>();
  registerComponent<UiAreaPanel>();
  registerComponent<UiAreaUpgradeRow>();
  registerComponent<HairWashing>();
  registerComponent<HairCutting>();
  // HairShopBase has no line here: ShampooShop lists the inherited items and currIndex in its own
  // describe.
  registerComponent<ShampooShop>();
  registerComponent<HairShop>();
  registerComponent<HairSpot>();
  // Stations are rows of a table, not component types, so they need this call besides the player's
  // registration above.
  PlayerController::registerStations();
}

}  // namespace tw
