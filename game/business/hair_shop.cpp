// The hair shop's prices and what a hairstyle changes.
#include "game/business/hair_shop.h"

#include "game/business/hair_cutting.h"
#include "game/business/player_controller.h"

namespace tw {

// Any index besides 0 and 1, a negative one included, falls to the default and costs 50.
int HairShop::GetItemPrice(int index) const {
  switch (index) {
    case 0:
      return 5;
    case 1:
      return 10;
    default:
      return 50;
  }
}

GameObject* HairShop::applyChoice(int index) {
  HairCutting* cutting =
      PlayerController::instance ? PlayerController::instance->currHairCutting.get() : nullptr;
  // Null here leaves Apply with no station to show.
  if (!cutting) return nullptr;
  // The style is set while the copy is still hidden.
  cutting->SelectStyle(index);
  return &cutting->gameObject();
}

}  // namespace tw
