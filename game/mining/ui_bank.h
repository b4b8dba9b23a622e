// The bank panel: sells coins for cash at 100 000 cash a coin. The entry is coins (at most six
// decimals); the label shows their cash value. While the entry is above the player's coins, it is
// replaced by the whole balance, cut to five decimals so that it can always be sold. An exchange
// clears the entry and the amount with it.
// Content: `swapText`, `inputField` (its change notification bound to OnInputChange), buttons
// bound to InputMax and Swap. Depends on coin_panel.h and coin_exchange.h.
#pragma once

#include <cstdint>

#include "game/mining/coin_panel.h"

namespace tw {

class UiBank : public CoinPanel {
  TW_COMPONENT(UiBank)
 public:
  Ref<UiText> swapText;
  double btcAmount = 0;         // coins entered
  std::int64_t cashAmount = 0;  // their cash value

  void OnEnable() override;
  void Update() override;

  void InputMax();
  void OnInputChange();
  void Swap();

  template <class R>
  static void describe(R& r) {
    r.field("swapText", &UiBank::swapText)
        .field("inputField", &UiBank::inputField)
        .field("btcAmount", &UiBank::btcAmount)
        .view("cashAmount", &UiBank::cashAmountView)
        .method("InputMax", &UiBank::InputMax)
        .method("OnInputChange", &UiBank::OnInputChange)
        .method("Swap", &UiBank::Swap);
  }

 private:
  Json cashAmountView() const { return static_cast<long long>(cashAmount); }
  void clear();
};

}  // namespace tw
