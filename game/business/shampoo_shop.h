// The salon's shampoo shop: the player picks a shampoo for the hair wash and pays for it; the
// shampoo gives the bubbles of the player's current wash their material. One per scene, reached
// through `instance`. Prices: 5 for the first, 10 for the second and third, 15 for any other.
// Content: `items` with their "active" marks, choice buttons bound to ShampooShop.Select with
// the item's index, and a confirm button bound to ShampooShop.Apply. Depends on hair_shop_base.h
// and the wash mini-game.
#pragma once

#include "game/business/hair_shop_base.h"
#include "game/kit/single_instance.h"

namespace tw {

class ShampooShop : public HairShopBase, public SingleInstance<ShampooShop> {
  TW_COMPONENT(ShampooShop)
 public:
  void Awake() override { claimInstance(); }
  void OnDestroy() override { releaseInstance(); }

  int GetItemPrice(int index) const override;

  template <class R>
  static void describe(R& r) {
    r.field("items", &ShampooShop::items)
        .field("currIndex", &ShampooShop::currIndex)
        .method("Select", &ShampooShop::Select)
        .method("Apply", &ShampooShop::Apply);
  }

 protected:
  GameObject* applyChoice(int index) override;
};

}  // namespace tw
