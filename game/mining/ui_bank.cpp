// The bank panel: coins to cash.
#include "game/mining/ui_bank.h"

#include "game/business/coin_balances.h"
#include "game/business/player_controller.h"
#include "game/mining/coin_exchange.h"

namespace tw {

void UiBank::OnEnable() { clear(); }

void UiBank::clear() {
  // OnInputChange ignores empty text, so emptying the entry does not reset the amounts. Left over
  // after a sale, they would matter: selling 0.8 of 1 coin leaves 0.2, below the old 0.8, and
  // Update would refill the entry.
  btcAmount = 0;
  cashAmount = 0;
  show(swapText, "0");
  setInput("");
}

void UiBank::Update() {
  PlayerController* p = player();
  // Compared in whole micros, so tiny differences between doubles do not set it off.
  if (p && coin::toMicros(p->btcAmount) < coin::toMicros(btcAmount)) InputMax();
}

void UiBank::InputMax() {
  PlayerController* p = player();
  if (!p) return;
  // A balance of 1.234567 is cut to 1234560 micros, shown as 1.23456 and worth 123456 cash; the
  // last 0.000007 stays with the player.
  const std::int64_t micros = coin::cutToFiveDecimals(coin::toMicros(p->btcAmount));
  btcAmount = coin::fromMicros(micros);
  setInput(coin::formatCoins(btcAmount, 5));
  cashAmount = coin::cashForCoins(micros);
  show(swapText, coin::formatCash(cashAmount));
  play(kClickSound);
}

void UiBank::OnInputChange() {
  const std::string text = inputText();
  if (text.empty()) return;
  const std::optional<std::int64_t> micros = coin::parseCoins(text);
  if (!micros) return;
  btcAmount = coin::fromMicros(*micros);
  cashAmount = coin::cashForCoins(*micros);
  show(swapText, coin::formatCash(cashAmount));
}

void UiBank::Swap() {
  PlayerController* p = player();
  const std::string text = inputText();
  if (!p || text.empty()) return;
  // Parses the entry afresh, because btcAmount keeps the last readable amount when the text stops
  // being a number.
  const std::optional<std::int64_t> micros = coin::parseCoins(text);
  if (!micros) return;
  const std::int64_t balance = coin::toMicros(p->btcAmount);
  if (*micros <= 0 || *micros > balance) return;
  btcAmount = coin::fromMicros(*micros);
  cashAmount = coin::cashForCoins(*micros);
  // Subtracted in whole micros: 2000000 - 500000 leaves exactly 1500000, or 1.5 coins.
  p->btcAmount = coin::fromMicros(balance - *micros);
  p->cashAmount = coin::addCash(p->cashAmount, cashAmount);
  saveBalances(*p);
  clear();
  play(kCashSound);
}

}  // namespace tw
