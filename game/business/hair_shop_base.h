// What the salon's two shops share: a row of choices, each marked by its child "active" while
// chosen, a choice the player can afford, and a confirm that charges it. Shown, a shop chooses
// its first item again. The confirm charges the price, gives the choice to the player's current
// mini-game, shows the HUD's moveToPlayPanel, hides the shop (a shop left open could charge
// again) and shows that mini-game. ShampooShop and HairShop say their prices and what their
// choice changes. Depends on the business player, the HUD and the sound manager.
#pragma once

#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"

namespace tw {

class HairShopBase : public Component {
 public:
  static constexpr std::string_view kActiveChild = "active";

  std::vector<Ref<GameObject>> items;
  int currIndex = 0;

  void OnEnable() override { Select(0); }

  // Chooses `index` when the player can afford it; otherwise the choice stays as it is.
  void Select(int index);
  // Buys the current choice when the player can afford it; otherwise nothing happens.
  void Apply();
  virtual int GetItemPrice(int index) const = 0;

  void checkContent(std::vector<std::string>& problems) const override;

 protected:
  // Gives the bought choice to the player's mini-game and returns that mini-game's object (to
  // show), or null when the player has none.
  virtual GameObject* applyChoice(int index) = 0;
};

}  // namespace tw
