// The swap panel: cash to coins.
#include "game/mining/ui_swap.h"

#include "game/business/coin_balances.h"
#include "game/business/player_controller.h"
#include "game/mining/coin_exchange.h"

namespace tw {

void UiSwap::OnEnable() { clear(); }

void UiSwap::clear() {
  btcAmount = 0;
  // Has to be zeroed here, as OnInputChange skips empty text. After 80 of 100 cash is swapped, a
  // leftover 80 would exceed the remaining 20 and make Update call InputMax.
  cashAmount = 0;
  show(swapText, "0.0");
  setInput("");
}

void UiSwap::Update() {
  PlayerController* p = player();
  // InputMax sets cashAmount to the balance itself, so the condition is false again on the next
  // frame unless the cash drops further.
  if (p && p->cashAmount < cashAmount) InputMax();
}

void UiSwap::InputMax() {
  PlayerController* p = player();
  if (!p) return;
  cashAmount = p->cashAmount;
  setInput(coin::formatCash(cashAmount));
  btcAmount = coin::coinsForCash(cashAmount);
  show(swapText, coin::formatCoins(btcAmount, 5));
  play(kClickSound);
}

void UiSwap::OnInputChange() {
  const std::string text = inputText();
  if (text.empty()) return;
  const std::optional<std::int64_t> cash = coin::parseCash(text);
  // Unreadable text leaves the last valid amounts and their label standing, which is why Swap
  // parses the entry again.
  if (!cash) return;
  cashAmount = *cash;
  btcAmount = coin::coinsForCash(cashAmount);
  show(swapText, coin::formatCoins(btcAmount, 5));
}

void UiSwap::Swap() {
  PlayerController* p = player();
  const std::string text = inputText();
  if (!p || text.empty()) return;
  const std::optional<std::int64_t> cash = coin::parseCash(text);
  // Past this check the amount lies between 1 and the player's cash, so the subtraction below
  // cannot take the cash under zero.
  if (!cash || *cash <= 0 || p->cashAmount < *cash) return;
  cashAmount = *cash;
  btcAmount = coin::coinsForCash(cashAmount);
  p->cashAmount -= static_cast<int>(cashAmount);
  // The coins are added as doubles and the sum is then brought to whole micros, so fractions do
  // not pile up over many swaps.
  p->btcAmount = coin::fromMicros(coin::roundedBalance(p->btcAmount + btcAmount));
  saveBalances(*p);
  clear();
  play(kCashSound);
}

}  // namespace tw
