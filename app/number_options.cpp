// The command line's number checks.
#include "app/number_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tw {

namespace {

// from_chars stops at the first character it cannot use, so "12x" reads 12 and then fails the end
// test. A number too big for T sets ec, and a minus sign is not accepted when T is unsigned.
template <class T>
bool readWhole(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

std::string shown(double v) {
  char buf[32];
  // %g keeps six significant digits, so 1e9 is shown as "1e+09"; the result fits in 32 characters
  // for every double.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

CLI::Validator wholeNumberIn(std::int64_t lo, std::int64_t hi) {
  const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
  // The bounds are captured by value because the check runs after this function has returned.
  return CLI::Validator(
      [lo, hi, range](std::string& text) -> std::string {
        std::int64_t v = 0;
        if (!readWhole(text, v) || v < lo || v > hi)
          return "\"" + text + "\" is not a whole number from " + range;
        // An empty string tells CLI11 that the value passed.
        return "";
      },
      "INT in " + range);
}

CLI::Validator unsignedWholeNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::uint64_t v = 0;
        if (!readWhole(text, v))
          return "\"" + text + "\" is not a whole number from 0 to " +
                 std::to_string(std::numeric_limits<std::uint64_t>::max());
        return "";
      },
      "UINT64");
}

CLI::Validator finiteNumberIn(double lo, double hi, bool aboveLo) {
  const std::string range =
      (aboveLo ? "more than " : "from ") + shown(lo) + (aboveLo ? " up to " : " to ") + shown(hi);
  return CLI::Validator(
      [lo, hi, aboveLo, range](std::string& text) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        const bool whole = !text.empty() && end == text.c_str() + text.size();
        // NaN compares false with both bounds, so only isfinite refuses it; "1e999" becomes
        // infinity and is refused too. With lo 0 and aboveLo set, "0" fails because 0 <= 0.
        if (!whole || !std::isfinite(v) || v > hi || (aboveLo ? v <= lo : v < lo))
          return "\"" + text + "\" is not a number " + range;
        return "";
      },
      "NUMBER " + range);
}

}  // namespace tw
