// The staking panel: moves coins into a staked balance and back, and pays out the staking reward
// (six decimals). Nothing in the game produces a reward yet, so it stays 0 until something does.
// "Max" writes the free balance cut to five decimals, so that it can always be staked.
// Content: `tvlText`, `rewardText`, `inputField`, buttons bound to InputMax, Stake, Unstake and
// Claim. Depends on coin_panel.h and coin_exchange.h.
#pragma once

#include "game/mining/coin_panel.h"

namespace tw {

class UiStaking : public CoinPanel {
  TW_COMPONENT(UiStaking)
 public:
  Ref<UiText> tvlText;
  Ref<UiText> rewardText;

  void OnEnable() override;
  void Update() override;

  void InputMax();
  void Stake();
  void Unstake();
  void Claim();

  template <class R>
  static void describe(R& r) {
    r.field("tvlText", &UiStaking::tvlText)
        .field("rewardText", &UiStaking::rewardText)
        .field("inputField", &UiStaking::inputField)
        .method("InputMax", &UiStaking::InputMax)
        .method("Stake", &UiStaking::Stake)
        .method("Unstake", &UiStaking::Unstake)
        .method("Claim", &UiStaking::Claim);
  }

 private:
  void showBalances();
};

}  // namespace tw
