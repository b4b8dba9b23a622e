// The staking panel: stake, unstake, claim.
#include "game/mining/ui_staking.h"

#include "game/business/coin_balances.h"
#include "game/business/player_controller.h"
#include "game/mining/coin_exchange.h"

namespace tw {

void UiStaking::OnEnable() {
  showBalances();
  setInput("");
}

void UiStaking::Update() {
  // Only the reward is refreshed each frame. The staked label changes in showBalances alone, so
  // whatever alters btcTVLAmount has to call it.
  if (PlayerController* p = player()) show(rewardText, coin::formatCoins(p->btcRewardAmount, 6));
}

void UiStaking::showBalances() {
  PlayerController* p = player();
  if (!p) return;
  show(tvlText, coin::formatCoins(p->btcTVLAmount, 5));
  show(rewardText, coin::formatCoins(p->btcRewardAmount, 6));
}

void UiStaking::InputMax() {
  PlayerController* p = player();
  if (!p) return;
  // A balance of 0.123456 is written as 0.12345. Nothing moves yet; Stake reads the amount back
  // from the entry.
  setInput(coin::formatCoins(coin::fromMicros(coin::cutToFiveDecimals(coin::toMicros(p->btcAmount))), 5));
  play(kClickSound);
}

void UiStaking::Stake() {
  PlayerController* p = player();
  const std::string text = inputText();
  if (!p || text.empty()) return;
  const std::optional<std::int64_t> micros = coin::parseCoins(text);
  const std::int64_t balance = coin::toMicros(p->btcAmount);
  // An entry equal to the whole balance is accepted; unreadable text, zero and anything above the
  // balance change nothing.
  if (!micros || *micros <= 0 || *micros > balance) return;
  p->btcAmount = coin::fromMicros(balance - *micros);
  // The same micros leave one balance and join the other, so their sum holds: 1.5 free and 0.4
  // staked become 1.0 and 0.9 for an entry of 0.5.
  p->btcTVLAmount = coin::fromMicros(coin::toMicros(p->btcTVLAmount) + *micros);
  saveBalances(*p);
  showBalances();
  setInput("");
  play(kClickSound);
}

void UiStaking::Unstake() {
  PlayerController* p = player();
  if (!p) return;
  // Takes back the whole stake whatever the entry says, and pays the reward with it: 2 staked, 0.1
  // reward and 0.5 free give 2.6. The sum must be formed before the two balances are zeroed.
  p->btcAmount = coin::fromMicros(coin::toMicros(p->btcTVLAmount) + coin::toMicros(p->btcRewardAmount) +
                                  coin::toMicros(p->btcAmount));
  p->btcTVLAmount = 0;
  p->btcRewardAmount = 0;
  saveBalances(*p);
  showBalances();
  setInput("");
  play(kCashSound);
}

void UiStaking::Claim() {
  PlayerController* p = player();
  // A reward that comes to no whole micro is left in place.
  if (!p || coin::toMicros(p->btcRewardAmount) <= 0) return;
  // The stake stays untouched. The reward is added before it is zeroed, and the sum is rounded
  // once, as a whole.
  p->btcAmount = coin::fromMicros(coin::roundedBalance(p->btcRewardAmount + p->btcAmount));
  p->btcRewardAmount = 0;
  saveBalances(*p);
  showBalances();
  play(kCashSound);
}

}  // namespace tw
