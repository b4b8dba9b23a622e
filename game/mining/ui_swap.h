// The swap panel: buys coins with cash at 0.00001 coin a cash unit. The entry is whole cash; the
// label shows the coins it buys. While the entry is above the player's cash it is replaced by the
// whole cash. The coins bought are added to the balance, which is then rounded to five decimals
// (coin_exchange.h). An exchange clears the entry and the amount with it.
// Content: `swapText`, `inputField` (bound to OnInputChange), buttons bound to InputMax and
// Swap. Depends on coin_panel.h and coin_exchange.h.
#pragma once

#include <cstdint>

#include "game/mining/coin_panel.h"

namespace tw {

class UiSwap : public CoinPanel {
  TW_COMPONENT(UiSwap)
 public:
  Ref<UiText> swapText;
  double btcAmount = 0;         // coins the entered cash buys
  std::int64_t cashAmount = 0;  // cash entered

  void OnEnable() override;
  void Update() override;

  void InputMax();
  void OnInputChange();
  void Swap();

  template <class R>
  static void describe(R& r) {
    r.field("swapText", &UiSwap::swapText)
        .field("inputField", &UiSwap::inputField)
        .field("btcAmount", &UiSwap::btcAmount)
        .view("cashAmount", &UiSwap::cashAmountView)
        .method("InputMax", &UiSwap::InputMax)
        .method("OnInputChange", &UiSwap::OnInputChange)
        .method("Swap", &UiSwap::Swap);
  }

 private:
  Json cashAmountView() const { return static_cast<long long>(cashAmount); }
  void clear();
};

}  // namespace tw
