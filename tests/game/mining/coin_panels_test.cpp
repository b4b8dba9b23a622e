// The bank, swap and staking panels: their figures, their guards, the per-frame clamp of the
// entry, what is saved at once, and that no round trip makes or loses value beyond the rounding.
#include <gtest/gtest.h>

#include <climits>

#include "game/business/coin_balances.h"
#include "game/mining/ui_bank.h"
#include "game/mining/ui_staking.h"
#include "game/mining/ui_swap.h"
#include "tests/game/mining/mining_world.h"

namespace tw {
namespace {

class CoinPanelsTest : public ::testing::Test, public testing::MiningWorld {
 protected:
  // The player exists and has run a frame before a test adds a panel, because the panels work on
  // this player's balances.
  CoinPanelsTest() {
    soundManager();
    player = &makeMiner();
    frames(1);
  }

  // Builds any of the three panels. The object stays inactive while its fields are wired and is
  // activated only then, so the panel does not run with half of its fields set.
  template <class Panel>
  Panel& panel(const std::string& name) {
    GameObject& o = world.createObject(name);
    o.setActive(false);
    Panel& p = o.addComponent<Panel>();
    p.inputField = &world.createObject("Amount", &o).addComponent<UiInputField>();
    // Bank and swap have a swapText and need the change notification to refresh it. Staking has no
    // such member and gets its two figures instead, so one template serves all three.
    if constexpr (requires { p.swapText; }) {
      p.swapText = &world.createObject("Value", &o).addComponent<UiText>();
      // As the content binds the field's change notification.
      p.inputField->valueChangedCallbacks.push_back([&p](const std::string&) { p.OnInputChange(); });
    } else {
      p.tvlText = &world.createObject("Tvl", &o).addComponent<UiText>();
      p.rewardText = &world.createObject("Reward", &o).addComponent<UiText>();
    }
    o.setActive(true);
    frames(1);
    return p;
  }

  // Enters text as the player would and runs a frame, so the per-frame clamp has seen the entry.
  // Tests that use setText and act at once reach the panel's own guard before any clamp.
  void type(UiInputField& field, const std::string& text) {
    field.setTextFromUser(text);
    frames(1);
  }

  // -1 stands for a key that was never stored, which keeps it apart from a stored balance of 0.
  std::int64_t storedMicros(std::string_view key) { return world.prefs().getInt(key, -1); }

  PlayerController* player = nullptr;
};

TEST_F(CoinPanelsTest, theBankPaysForCoinsRoundingHalfCashUnitsToEven) {
  struct Case {
    const char* typed;
    const char* shown;
    int cash;
    std::int64_t microsLeft;
  };
  for (const Case& c : {Case{"0.00001", "1", 1, 990}, Case{"0.000015", "2", 2, 985},
                        Case{"0.000025", "2", 2, 975}, Case{"0.0001", "10", 10, 900}}) {
    // Each case starts again from 1000 micros and no cash. Selling 0.000015 takes 15 micros,
    // leaves 985, and pays 1.5 units rounded to 2.
    player->btcAmount = 0.001;
    player->cashAmount = 0;
    UiBank& bank = panel<UiBank>(std::string("Bank") + c.typed);
    type(*bank.inputField, c.typed);
    EXPECT_EQ(bank.swapText->text, c.shown) << c.typed;
    bank.Swap();
    EXPECT_EQ(player->cashAmount, c.cash) << c.typed;
    EXPECT_EQ(coin::toMicros(player->btcAmount), c.microsLeft)
        << "the exact amount typed is taken: " << c.typed;
    EXPECT_EQ(storedMicros(coin::kFreeKey), c.microsLeft) << "saved at once";
    EXPECT_EQ(world.prefs().getInt("TotalCash"), c.cash) << "with the cash it paid";
    EXPECT_EQ(bank.swapText->text, "0");
    EXPECT_EQ(bank.inputField->text, "");
    // The player is shared by all cases, so the finished panel is switched off before the next one
    // is made.
    bank.gameObject().setActive(false);
  }
}

TEST_F(CoinPanelsTest, theBankRefusesWhatIsNotAnAmountItCanSell) {
  player->btcAmount = 0.5;
  player->cashAmount = 7;
  UiBank& bank = panel<UiBank>("Bank");
  LogCapture log;
  // Zero, too many decimals, letters, and one micro more than the 0.5 held.
  for (const char* typed : {"0", "0.0000001", "abc", "0.500001"}) {
    // No frame runs between entry and sale, so the clamp cannot replace the amount and the refusal
    // must come from Swap itself.
    bank.inputField->setText(typed);
    bank.Swap();
    EXPECT_EQ(player->cashAmount, 7) << typed;
    EXPECT_DOUBLE_EQ(player->btcAmount, 0.5) << typed;
  }
  bank.inputField->setText("");
  bank.Swap();
  EXPECT_EQ(player->cashAmount, 7);
  EXPECT_EQ(sounds(log, "Cash"), 0);
  // A refused sale must not save either, so the key is still absent.
  EXPECT_FALSE(world.prefs().hasKey(coin::kFreeKey));
}

TEST_F(CoinPanelsTest, anEntryAboveTheBalanceIsReplacedByTheBalanceCutToFiveDecimals) {
  player->btcAmount = 0.123459;
  UiBank& bank = panel<UiBank>("Bank");
  LogCapture log;
  type(*bank.inputField, "1");
  // A second frame on top of the one in type, to show that the clamp settles and does not click
  // again.
  frames(1);
  EXPECT_EQ(bank.inputField->text, "0.12345") << "cut, not rounded up to 0.12346";
  EXPECT_EQ(bank.swapText->text, "12345");
  EXPECT_EQ(sounds(log, "Click"), 1) << "once: the next frame finds the entry within the balance";
  bank.Swap();
  EXPECT_EQ(player->cashAmount, 12345) << "the maximum can always be sold";
  // 123459 micros are cut to 123450, which sell for 12345 cash; the 9 micros below the fifth
  // decimal stay with the player.
  EXPECT_EQ(coin::toMicros(player->btcAmount), 9);
}

TEST_F(CoinPanelsTest, anExchangeClearsTheAmountSoTheNextFrameDoesNotRefillIt) {
  player->btcAmount = 1;
  UiBank& bank = panel<UiBank>("Bank");
  type(*bank.inputField, "0.6");
  bank.Swap();
  // If the sold 0.6 stayed in the field, the clamp would replace it with the remaining 0.4, and a
  // second press would sell that too.
  frames(2);
  EXPECT_EQ(bank.inputField->text, "") << "the 0.4 left is below the 0.6 sold";
  EXPECT_DOUBLE_EQ(bank.btcAmount, 0);
  EXPECT_EQ(player->cashAmount, 60000);
  // With the field empty a second press sells nothing, so the cash stays at 60000.
  bank.Swap();
  EXPECT_EQ(player->cashAmount, 60000);
}

TEST_F(CoinPanelsTest, sellingMoreCoinsThanAnIntOfCashSaturatesTheCash) {
  player->btcAmount = 30000;
  player->cashAmount = 5;
  UiBank& bank = panel<UiBank>("Bank");
  type(*bank.inputField, "30000");
  // The panel shows the full 64-bit value, while the player's int cash is capped below. All 30000
  // coins are taken even though the cash stops at the cap.
  EXPECT_EQ(bank.swapText->text, "3000000000");
  bank.Swap();
  EXPECT_EQ(player->cashAmount, INT_MAX);
  EXPECT_EQ(coin::toMicros(player->btcAmount), 0);
}

TEST_F(CoinPanelsTest, theSwapBuysCoinsAndRoundsTheBalanceToFiveDecimals) {
  player->cashAmount = 500;
  // Four micros are less than the fifth decimal can hold. Buying adds 1230 to them, and the sum of
  // 1234 is rounded to 1230, so receiving coins can drop such a remainder.
  player->btcAmount = 0.000004;
  UiSwap& swap = panel<UiSwap>("Swap");
  EXPECT_EQ(swap.swapText->text, "0.0");
  type(*swap.inputField, "123");
  EXPECT_EQ(swap.swapText->text, "0.00123");
  swap.Swap();
  EXPECT_EQ(player->cashAmount, 377);
  EXPECT_EQ(coin::toMicros(player->btcAmount), 1230) << "0.001234 rounded to five decimals";
  EXPECT_EQ(storedMicros(coin::kFreeKey), 1230);
  EXPECT_EQ(world.prefs().getInt("TotalCash"), 377);
  EXPECT_EQ(swap.swapText->text, "0.0");
}

TEST_F(CoinPanelsTest, theWholeCashSwapsButOneMoreIsReplacedByTheBalanceFirst) {
  player->cashAmount = 250;
  UiSwap& swap = panel<UiSwap>("Swap");
  LogCapture log;
  // One more than the cash held: the clamp turns it into 250, which is worth 2500 micros.
  type(*swap.inputField, "251");
  frames(1);
  EXPECT_EQ(swap.inputField->text, "250");
  EXPECT_EQ(swap.swapText->text, "0.00250");
  EXPECT_EQ(sounds(log, "Click"), 1);
  swap.Swap();
  EXPECT_EQ(player->cashAmount, 0);
  EXPECT_EQ(coin::toMicros(player->btcAmount), 2500);
  frames(2);
  EXPECT_EQ(swap.inputField->text, "") << "the emptied cash does not refill the entry";
  // Without cash even an entry of 1 must buy nothing, so the coins stay at 2500.
  swap.inputField->setText("1");
  swap.Swap();
  EXPECT_EQ(coin::toMicros(player->btcAmount), 2500);
}

TEST_F(CoinPanelsTest, aSwapThenABankSaleGivesTheCashBack) {
  // 99999 and 100000 lie on either side of one whole coin, and 123456 uses six significant digits,
  // within the seven that the balance rounding keeps.
  for (int cash : {1, 7, 123, 99999, 100000, 123456}) {
    player->cashAmount = cash;
    player->btcAmount = 0;
    UiSwap& swap = panel<UiSwap>("Swap" + std::to_string(cash));
    type(*swap.inputField, std::to_string(cash));
    swap.Swap();
    UiBank& bank = panel<UiBank>("Bank" + std::to_string(cash));
    // The maximum is cut to five decimals, which loses nothing here because each cash unit bought
    // exactly 10 micros.
    bank.InputMax();
    bank.Swap();
    EXPECT_EQ(player->cashAmount, cash) << "a whole cash amount is a whole number of 0.00001 coins";
    EXPECT_EQ(coin::toMicros(player->btcAmount), 0) << cash;
    swap.gameObject().setActive(false);
    bank.gameObject().setActive(false);
  }
}

TEST_F(CoinPanelsTest, stakingMovesCoinsBothWaysAndAZeroRewardClaimsNothing) {
  player->btcAmount = 2;
  UiStaking& staking = panel<UiStaking>("Staking");
  EXPECT_EQ(staking.tvlText->text, "0.00000");
  EXPECT_EQ(staking.rewardText->text, "0.000000");
  LogCapture log;
  // With no reward there is no sound and no change to the balance, unlike Unstake, which sounds
  // even with nothing staked.
  staking.Claim();
  EXPECT_EQ(sounds(log, "Cash"), 0);
  EXPECT_DOUBLE_EQ(player->btcAmount, 2);

  // 2.5 is above the free 2 coins and is refused whole, not cut down to what is there. The 1.25
  // that follows leaves 0.75 free.
  staking.inputField->setText("2.5");
  staking.Stake();
  EXPECT_DOUBLE_EQ(player->btcTVLAmount, 0) << "more than the balance";
  staking.inputField->setText("1.25");
  staking.Stake();
  EXPECT_EQ(coin::toMicros(player->btcAmount), 750'000);
  EXPECT_EQ(coin::toMicros(player->btcTVLAmount), 1'250'000);
  EXPECT_EQ(staking.tvlText->text, "1.25000");
  EXPECT_EQ(storedMicros(coin::kStakedKey), 1'250'000);
  EXPECT_EQ(staking.inputField->text, "");

  // Claiming adds 7 micros to 750000, and the balance is then rounded to 750010, 3 more than the
  // exact sum.
  player->btcRewardAmount = 0.000007;
  staking.Claim();
  EXPECT_EQ(coin::toMicros(player->btcAmount), 750'010) << "0.750007 to five decimals";
  EXPECT_DOUBLE_EQ(player->btcRewardAmount, 0);
  EXPECT_EQ(coin::toMicros(player->btcTVLAmount), 1'250'000) << "the stake stays";

  staking.Unstake();
  // 750010 free plus the 1250000 staked; the claimed reward and its rounding are still in the
  // total.
  EXPECT_EQ(coin::toMicros(player->btcAmount), 2'000'010);
  EXPECT_DOUBLE_EQ(player->btcTVLAmount, 0);
  EXPECT_EQ(storedMicros(coin::kStakedKey), 0);
  // The count is taken first, so the check sees just the sound of the second, empty unstake.
  const int cashSounds = sounds(log, "Cash");
  staking.Unstake();
  EXPECT_EQ(sounds(log, "Cash"), cashSounds + 1) << "unstaking nothing still sounds";
  EXPECT_EQ(coin::toMicros(player->btcAmount), 2'000'010);
}

TEST_F(CoinPanelsTest, stakingsMaxCanAlwaysBeStaked) {
  player->btcAmount = 0.999999;
  UiStaking& staking = panel<UiStaking>("Staking");
  staking.InputMax();
  EXPECT_EQ(staking.inputField->text, "0.99999");
  staking.Stake();
  // 999999 micros are cut to 999990 before staking. Rounding up would have asked for a whole coin,
  // more than the balance.
  EXPECT_EQ(coin::toMicros(player->btcTVLAmount), 999'990);
}

TEST_F(CoinPanelsTest, aRestartFindsTheBalancesAsTheyWere) {
  player->cashAmount = 1000;
  UiSwap& swap = panel<UiSwap>("Swap");
  type(*swap.inputField, "777");
  swap.Swap();
  // Set after the swap has already saved, so the reward reaches the store only through the
  // explicit save.
  player->btcRewardAmount = 0.000003;
  player->SaveCoinBalances();
  // Copied now, because the player is destroyed next and must not be read afterwards.
  const double free = player->btcAmount;
  // A second player reading the same store, as after a restart.
  world.destroy(player->gameObject());
  frames(1);
  PlayerController& again = makeCharacter<PlayerController>(glm::vec3(0, 0, -20), "Wood");
  frames(1);
  // Exact equality is intended: saving and loading must give back the same double, not a close
  // one.
  EXPECT_EQ(again.btcAmount, free);
  EXPECT_EQ(again.btcRewardAmount, 0.000003);
  EXPECT_EQ(again.cashAmount, 223);
}

TEST_F(CoinPanelsTest, aDamagedSavedBalanceReadsWithinRange) {
  // A negative balance must read as 0 and one that is far too large as the upper limit. The values
  // are read when a player starts, hence the second player below.
  world.prefs().setInt(coin::kFreeKey, -5);
  world.prefs().setInt(coin::kStakedKey, INT64_MAX);
  world.destroy(player->gameObject());
  frames(1);
  PlayerController& again = makeCharacter<PlayerController>(glm::vec3(0, 0, -20), "Wood");
  frames(1);
  EXPECT_EQ(again.btcAmount, 0);
  EXPECT_EQ(coin::toMicros(again.btcTVLAmount), coin::kMaxMicros);
}

}  // namespace
}  // namespace tw
