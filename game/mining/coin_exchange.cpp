// The exchange rate, typed amounts, the rounding rules and the panels' number formats.
#include "game/mining/coin_exchange.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/business/coin_balances.h"

namespace tw::coin {

namespace {

constexpr int kMaxDecimals = 6;

// n / d rounded to the nearest, halves to the even quotient; d > 0.
std::int64_t divideHalfEven(std::int64_t n, std::int64_t d) {
  // Works on the magnitude, so negative amounts mirror positive ones: 25 / 10 gives 2, 35 / 10
  // gives 4 and -25 / 10 gives -2.
  const bool negative = n < 0;
  const std::int64_t a = negative ? -n : n;
  std::int64_t q = a / d;
  const std::int64_t r = a % d;
  if (2 * r > d || (2 * r == d && q % 2 != 0)) ++q;
  return negative ? -q : q;
}

// n / d rounded to the nearest, halves away from zero; d > 0.
std::int64_t divideHalfAway(std::int64_t n, std::int64_t d) {
  const bool negative = n < 0;
  const std::int64_t a = negative ? -n : n;
  std::int64_t q = a / d;
  // A half goes up whatever the quotient: 25 / 10 gives 3, and -25 / 10 gives -3.
  if (2 * (a % d) >= d) ++q;
  return negative ? -q : q;
}

// The result fits 64 bits up to n = 18, and the callers here stay within that; n of zero or less
// gives 1.
std::int64_t power10(int n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Whole part and decimals are gathered as separate integers, so no digit passes through floating
// point. "1.25" gives whole 1, fraction 25 and 2 decimals, hence 1 000 000 + 25 × 10^4 = 1 250 000
// micro-coins. ".5" and "5." are accepted, a lone "." is not.
std::optional<std::int64_t> parseCoins(std::string_view text) {
  std::int64_t whole = 0;
  std::int64_t fraction = 0;
  int decimals = 0;
  bool point = false;
  bool digits = false;
  for (char c : text) {
    if (c == '.') {
      if (point) return std::nullopt;
      point = true;
      continue;
    }
    if (!isDigit(c)) return std::nullopt;
    digits = true;
    if (point) {
      if (++decimals > kMaxDecimals) return std::nullopt;
      fraction = fraction * 10 + (c - '0');
    } else {
      whole = whole * 10 + (c - '0');
      // Tested after each digit, so a long run of digits is refused before `whole` can overflow.
      if (whole > kMaxMicros / kMicrosPerCoin) return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  const std::int64_t micros = whole * kMicrosPerCoin + fraction * power10(kMaxDecimals - decimals);
  // A whole part exactly at the limit passes the test above, and its decimals can still carry the
  // sum past it.
  if (micros > kMaxMicros) return std::nullopt;
  return micros;
}

std::optional<std::int64_t> parseCash(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int64_t cash = 0;
  for (char c : text) {
    if (!isDigit(c)) return std::nullopt;
    // Tested before multiplying, because the overflow itself could not be detected afterwards.
    if (cash > (INT64_MAX - (c - '0')) / 10) return std::nullopt;
    cash = cash * 10 + (c - '0');
  }
  return cash;
}

std::int64_t cashForCoins(std::int64_t micros) {
  return divideHalfEven(micros, kMicrosPerCoin / kCashPerCoin);
}

// The product is made in float and only then widened; cash above 2^24 = 16 777 216 can already
// lose its last digits in the conversion.
double coinsForCash(std::int64_t cash) { return static_cast<double>(static_cast<float>(cash) * 0.00001f); }

// 1.234565 becomes "1.234565e+00": mantissa 1234565, exponent 0, shift -1. 1234565 / 10 is a half
// and goes to the even 123456, so the result is 1 234 560 micro-coins. NaN and infinities count as
// 0.
std::int64_t roundedBalance(double coins) {
  if (!std::isfinite(coins) || coins == 0) return 0;
  // Seven significant digits as text ("d.dddddde±x"), read back as M × 10^(x − 6).
  char text[32];
  std::snprintf(text, sizeof text, "%.6e", coins);
  char* end = nullptr;
  const long long exponent = std::strtoll(std::strchr(text, 'e') + 1, &end, 10);
  std::int64_t mantissa = 0;
  const bool negative = text[0] == '-';
  for (const char* c = text + (negative ? 1 : 0); *c != 'e'; ++c)
    if (isDigit(*c)) mantissa = mantissa * 10 + (*c - '0');
  if (negative) mantissa = -mantissa;
  // In hundred-thousandths: M × 10^(x − 1).
  const long long shift = exponent - 1;
  // Stays zero for a shift below -18: seven digits over 10^19 are far less than half a unit, and
  // that power would not fit 64 bits.
  std::int64_t units = 0;
  if (shift >= 0) {
    if (shift > 12) return mantissa < 0 ? -kMaxMicros : kMaxMicros;
    units = mantissa * power10(static_cast<int>(shift));
  } else if (shift >= -18) {
    units = divideHalfEven(mantissa, power10(static_cast<int>(-shift)));
  }
  const std::int64_t micros = units * 10;
  if (micros > kMaxMicros) return kMaxMicros;
  if (micros < -kMaxMicros) return -kMaxMicros;
  return micros;
}

// The remainder has the sign of `micros`, so -1 234 567 becomes -1 234 560.
std::int64_t cutToFiveDecimals(std::int64_t micros) { return micros - micros % 10; }

std::string formatCoins(double coins, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > kMaxDecimals) decimals = kMaxDecimals;
  const std::int64_t step = power10(kMaxDecimals - decimals);
  // With five decimals, 1 000 005 micro-coins over a step of 10 give 100 001; over the unit 100
  // 000 that is 1 and a remainder of 1, padded with four zeros to "1.00001".
  const std::int64_t scaled = divideHalfAway(toMicros(coins), step);
  const std::int64_t unit = power10(decimals);
  const std::int64_t magnitude = scaled < 0 ? -scaled : scaled;
  // The sign is taken after rounding, so a tiny negative amount that rounds to zero shows no
  // minus.
  std::string out = scaled < 0 ? "-" : "";
  out += std::to_string(magnitude / unit);
  if (decimals > 0) {
    std::string fraction = std::to_string(magnitude % unit);
    out += "." + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
  }
  return out;
}

std::string formatCash(std::int64_t cash) { return std::to_string(cash); }

int addCash(int cash, std::int64_t amount) {
  const std::int64_t sum = static_cast<std::int64_t>(cash) + amount;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

}  // namespace tw::coin
