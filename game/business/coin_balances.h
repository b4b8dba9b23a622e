// The business player's coin balances in the store: each is kept as whole micro-coins (a
// millionth of a coin) in a 64-bit integer, so what was saved reads back to the last digit the
// panels ever show (five decimals for coins, six for the staking reward).
// Depends on nothing.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

namespace tw::coin {

inline constexpr std::int64_t kMicrosPerCoin = 1'000'000;
// The largest balance kept: a thousand million coins, far beyond any play, and small enough that
// every micro-coin below it is exact in a double.
inline constexpr std::int64_t kMaxMicros = 1'000'000'000LL * kMicrosPerCoin;

inline constexpr std::string_view kFreeKey = "TotalBtc";
inline constexpr std::string_view kStakedKey = "TotalBtcTVL";
inline constexpr std::string_view kRewardKey = "TotalBtcReward";

// A balance as whole micro-coins, to the nearest, within [-kMaxMicros, kMaxMicros]; not a number
// reads as 0.
inline std::int64_t toMicros(double coins) {
  if (!std::isfinite(coins)) return 0;
  const double micros = std::round(coins * static_cast<double>(kMicrosPerCoin));
  if (micros >= static_cast<double>(kMaxMicros)) return kMaxMicros;
  if (micros <= -static_cast<double>(kMaxMicros)) return -kMaxMicros;
  return static_cast<std::int64_t>(micros);
}

inline double fromMicros(std::int64_t micros) {
  return static_cast<double>(micros) / static_cast<double>(kMicrosPerCoin);
}

}  // namespace tw::coin
