// What the manufacture and the server racks share: they are bought like any lock. While locked
// their `holder` sign shows the remaining price ("$" + FormatNumber); the business player pays
// into it in steps from the sign's "UnlockTrigger" (mining_stations.cpp) and, at 0, `Unlock`
// stores 1 under the station's key, hides the sign and shows the machine.
//
// Key: the area's object name, a space, the station's name (`dataKey`, set when first active);
// `dataKey` holds 1 once bought, `dataKey` + "_remainPrice" the price still to pay.
// Depends on engine_core, engine_visual (labels) and the business areas (block.h).
#pragma once

#include <string>
#include <string_view>

#include "engine/reflect/reflect.h"
#include "engine/visual/world_label.h"

namespace tw {

class Block;

class PaidStation : public Component {
 public:
  static constexpr std::string_view kUnlockTrigger = "UnlockTrigger";
  static constexpr std::string_view kRemainPriceSuffix = "_remainPrice";

  std::string dataKey;
  Ref<GameObject> holder;  // the locked-state sign, with the payment spot
  int unlockPrice = 0;     // editor: the full price; once loaded: what is left to pay
  Ref<WorldLabel> unlockText;
  Ref<Block> block;

  bool IsUnlocked() const;
  std::string remainPriceKey() const { return dataKey + std::string(kRemainPriceSuffix); }
  // One payment step into the price, stored at once and shown on the sign.
  void Pay(int amount);
  // Stores the station as bought, hides the sign and starts the machine.
  void Unlock();

  template <class R>
  static void describe(R& r) {
    r.field("dataKey", &PaidStation::dataKey)
        .field("holder", &PaidStation::holder)
        .field("unlockPrice", &PaidStation::unlockPrice)
        .field("unlockText", &PaidStation::unlockText)
        .method("Unlock", &PaidStation::Unlock);
  }

 protected:
  // Finds the area and the key; true when the station was bought before.
  bool loadLockState();
  void showPrice();
  // Shows the bought machine and starts its work.
  virtual void showUnlocked() = 0;
};

}  // namespace tw
