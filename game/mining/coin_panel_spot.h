// The spot in the room that opens one of the coin panels (bank, swap, staking): standing on its
// "CoinPanelTrigger" for more than 1.5 s opens `panel` (a HUD object), filling the spot's ring
// meanwhile, as an area's upgrade spot does.
// Depends on engine_core.
#pragma once

#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"

namespace tw {

class CoinPanelSpot : public Component {
  TW_COMPONENT(CoinPanelSpot)
 public:
  static constexpr std::string_view kCoinPanelTrigger = "CoinPanelTrigger";

  Ref<GameObject> panel;

  void checkContent(std::vector<std::string>& problems) const override {
    if (!panel) problems.push_back("CoinPanelSpot has no panel");
  }

  template <class R>
  static void describe(R& r) {
    r.field("panel", &CoinPanelSpot::panel);
  }
};

}  // namespace tw
