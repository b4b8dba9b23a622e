// The shampoo shop's prices and what a shampoo changes.
#include "game/business/shampoo_shop.h"

#include "game/business/hair_washing.h"
#include "game/business/player_controller.h"

namespace tw {

// The index counts from 0 and is not range-checked: 2 costs 10, while 3 and -1 both cost 15.
int ShampooShop::GetItemPrice(int index) const {
  switch (index) {
    case 0:
      return 5;
    case 1:
    case 2:
      return 10;
    default:
      return 15;
  }
}

GameObject* ShampooShop::applyChoice(int index) {
  HairWashing* washing =
      PlayerController::instance ? PlayerController::instance->currHairWashing.get() : nullptr;
  // With no player or no wash in play, no material changes and the caller gets null.
  if (!washing) return nullptr;
  washing->SetMaterial(index);
  return &washing->gameObject();
}

}  // namespace tw
