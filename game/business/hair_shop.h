// The salon's hair shop: the player picks a hairstyle for the cut and pays for it; the style is
// the one the player's current cut makes, and the one leaving customers wear. One per scene,
// reached through `instance`. Prices: 5 for the first style, 10 for the second, 50 for any
// other. Content: `items` with their "active" marks, choice buttons bound to HairShop.Select
// with the item's index, and a confirm button bound to HairShop.Apply. Depends on
// hair_shop_base.h and the cut mini-game.
#pragma once

#include "game/business/hair_shop_base.h"
#include "game/kit/single_instance.h"

namespace tw {

class HairShop : public HairShopBase, public SingleInstance<HairShop> {
  TW_COMPONENT(HairShop)
 public:
  void Awake() override { claimInstance(); }
  void OnDestroy() override { releaseInstance(); }

  int GetItemPrice(int index) const override;

  template <class R>
  static void describe(R& r) {
    r.field("items", &HairShop::items)
        .field("currIndex", &HairShop::currIndex)
        .method("Select", &HairShop::Select)
        .method("Apply", &HairShop::Apply);
  }

 protected:
  GameObject* applyChoice(int index) override;
};

}  // namespace tw
