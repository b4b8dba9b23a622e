// The exchange's number rules: typed amounts, the rate both ways, the balance rounding, the
// panels' formats and the saturating cash sum.
#include "game/mining/coin_exchange.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace tw::coin {
namespace {

// Amounts are held in millionths of a coin, so "0.000015" is exactly 15. A seventh decimal is
// refused instead of rounded. One billion coins is the largest amount read; one more, or a number
// too long for 64 bits, gives no value.
TEST(CoinExchange, typedCoinsAreReadExactlyWithAtMostSixDecimals) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> micros;
  };
  for (const Case& c : {Case{"1", 1'000'000}, Case{"0.00001", 10}, Case{"0.000015", 15}, Case{".5", 500'000},
                        Case{"2.", 2'000'000}, Case{"0.123456", 123'456}, Case{"0.1234567", std::nullopt},
                        Case{"1,5", std::nullopt}, Case{"1 000", std::nullopt}, Case{"-1", std::nullopt},
                        Case{"1e3", std::nullopt}, Case{"", std::nullopt}, Case{".", std::nullopt},
                        Case{"1.2.3", std::nullopt}, Case{"1000000000", 1'000'000'000LL * 1'000'000},
                        Case{"1000000001", std::nullopt}, Case{"99999999999999999999", std::nullopt}})
    EXPECT_EQ(parseCoins(c.text), c.micros) << c.text;
}

// Cash has no fraction and no sign, and a number past 64 bits gives no value instead of wrapping
// round.
TEST(CoinExchange, typedCashIsAWholeNumberThatFits64Bits) {
  EXPECT_EQ(parseCash("123"), 123);
  EXPECT_EQ(parseCash("3000000000"), 3'000'000'000LL) << "past the int range, still read";
  EXPECT_EQ(parseCash("99999999999999999999"), std::nullopt);
  EXPECT_EQ(parseCash("12.5"), std::nullopt);
  EXPECT_EQ(parseCash("-5"), std::nullopt);
  EXPECT_EQ(parseCash(""), std::nullopt);
}

// One cash unit is 10 micros. 15 micros are 1.5 units and become 2, 25 are 2.5 and also become 2,
// 35 are 3.5 and become 4, while 14 and 16 round to the nearest as usual.
TEST(CoinExchange, coinsToCashRoundsHalvesToTheEvenUnitWithoutOverflow) {
  struct Case {
    std::int64_t micros;
    std::int64_t cash;
  };
  for (const Case& c : {Case{10, 1}, Case{15, 2}, Case{25, 2}, Case{35, 4}, Case{14, 1}, Case{16, 2},
                        Case{1'000'000, 100'000}, Case{0, 0},
                        // 30 000 coins: 3 000 000 000 cash, beyond an int.
                        Case{30'000LL * 1'000'000, 3'000'000'000LL}})
    EXPECT_EQ(cashForCoins(c.micros), c.cash) << c.micros;
}

// The results are compared as formatted text or as floats, since a single-precision value need not
// equal the decimal exactly.
TEST(CoinExchange, cashBuysCoinsInSinglePrecision) {
  EXPECT_EQ(formatCoins(coinsForCash(123), 5), "0.00123");
  EXPECT_EQ(formatCoins(coinsForCash(1), 5), "0.00001");
  EXPECT_FLOAT_EQ(static_cast<float>(coinsForCash(100'000)), 1.0f);
}

// The result is always a multiple of 10 micros. Halves go to the even digit: 1.234565 becomes
// 1.23456, but 1.234575 becomes 1.23458.
TEST(CoinExchange, aReceivingBalanceIsTakenToSevenDigitsThenFiveDecimals) {
  struct Case {
    double coins;
    std::int64_t micros;
  };
  for (const Case& c : {Case{0.00123, 1230}, Case{0.000015, 20}, Case{0.000025, 20}, Case{0.0000349, 30},
                        Case{1.234565, 1'234'560}, Case{1.234575, 1'234'580},
                        // Seven significant digits first: 123.45678 is 123.4568.
                        Case{123.45678, 123'456'800}, Case{0, 0}})
    EXPECT_EQ(roundedBalance(c.coins), c.micros) << c.coins;
}

// 15 micros become 10, not 20, because an amount above the balance could not be sold.
TEST(CoinExchange, maxIsCutNeverRoundedAboveTheBalance) {
  EXPECT_EQ(cutToFiveDecimals(999'999), 999'990);
  EXPECT_EQ(cutToFiveDecimals(15), 10);
  EXPECT_EQ(cutToFiveDecimals(20), 20);
}

// Formatting does round, so 0.999999 shows as 1.00000. A shown figure can therefore exceed the
// balance and must not serve as the maximum entry.
TEST(CoinExchange, panelFormatsHaveFixedDecimals) {
  EXPECT_EQ(formatCoins(0, 5), "0.00000");
  EXPECT_EQ(formatCoins(0.000015, 5), "0.00002");
  EXPECT_EQ(formatCoins(12.5, 6), "12.500000");
  EXPECT_EQ(formatCoins(0.999999, 5), "1.00000");
  EXPECT_EQ(formatCash(3'000'000'000LL), "3000000000");
}

// The second operand may itself be beyond an int, so the sum has to be capped before it is
// narrowed.
TEST(CoinExchange, cashAdditionsStopAtTheLargestInt) {
  EXPECT_EQ(addCash(10, 5), 15);
  EXPECT_EQ(addCash(INT_MAX - 1, 5), INT_MAX);
  EXPECT_EQ(addCash(0, 3'000'000'000LL), INT_MAX);
}

}  // namespace
}  // namespace tw::coin
