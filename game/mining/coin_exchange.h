// The fixed exchange between cash and coins and the number rules of the coin panels: 1 coin is
// 100 000 cash. Amounts of coins are whole micro-coins here (coin_balances.h), so that a typed
// amount, a balance and its saved value agree to the last digit.
//
// Typed text follows one culture: digits, at most one decimal point (coins only) with at most six
// decimals after it, no sign, no grouping, nothing else. Coins to cash rounds halves to the even
// cash unit; cash to coins is a single-precision product, and a balance that receives one is
// rounded to five decimals (halves to even) after being taken to seven significant digits.
// Depends on coin_balances.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw::coin {

inline constexpr std::int64_t kCashPerCoin = 100'000;

// A typed coin amount as micro-coins; none for text that is not one (more than six decimals, a
// sign, a comma, more than the largest balance).
std::optional<std::int64_t> parseCoins(std::string_view text);
// A typed whole cash amount; none for text that is not one or does not fit 64 bits.
std::optional<std::int64_t> parseCash(std::string_view text);

// The cash `micros` micro-coins are worth: ten micro-coins are one cash unit, halves to even.
std::int64_t cashForCoins(std::int64_t micros);
// The coins `cash` buys: cash × 0.00001 in single precision.
double coinsForCash(std::int64_t cash);
// A free balance after receiving coins: seven significant digits, then five decimals (halves to
// even), as micro-coins.
std::int64_t roundedBalance(double coins);
// `micros` cut (towards zero) to five decimals: never more than the balance it came from.
std::int64_t cutToFiveDecimals(std::int64_t micros);

// `coins` with `decimals` decimals (0 to 6), rounded at the last one (halves away from zero);
// the panels' "0.00000" and "0.000000".
std::string formatCoins(double coins, int decimals);
// A whole cash amount, the panels' "0".
std::string formatCash(std::int64_t cash);

// `cash` + `amount` stopped at the int range: cash is a 32-bit total.
int addCash(int cash, std::int64_t amount);

}  // namespace tw::coin
