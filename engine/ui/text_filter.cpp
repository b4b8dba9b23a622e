// UTF-8 decoding for the filter, and the strict number parsing of input fields.
#include "engine/ui/text_filter.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace tw {

namespace {

// Length of the valid UTF-8 sequence starting at `i`, 0 when the byte there starts none.
// Overlong forms, surrogates and code points above U+10FFFF are invalid.
std::size_t sequenceLength(std::string_view s, std::size_t i, char32_t& codePoint) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t b0 = byte(i);
  std::size_t n;
  char32_t cp;
  if (b0 < 0x80) {
    codePoint = b0;
    return 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    // A lead byte of 0xC0 or 0xC1 could only begin an overlong form of ASCII, so two-byte leads
    // start at 0xC2. The mask keeps the lead's payload bits.
    n = 2, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3, cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4, cp = b0 & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid, and testing that first keeps the loop
  // below inside `s`.
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: for C3 A9, cp goes from 0x03 to (0x03 << 6) | 0x29 =
    // 0xE9.
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // The lead byte alone lets some bad forms through: E0 80 80 decodes to 0, below 0x800, and F4 90
  // 80 80 to 0x110000.
  if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  codePoint = cp;
  return n;
}

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

// Must see the characters in order, once each: `kept` is what was accepted before `c`, and
// accepting a point sets `pointSeen`.
bool accepts(UiContentType type, char32_t c, const std::string& kept, bool& pointSeen) {
  if (c < 0x20 || c == 0x7F) return false;
  switch (type) {
    case UiContentType::Standard:
      return true;
    case UiContentType::IntegerNumber:
      return isDigit(c) || (c == '-' && kept.empty());
    case UiContentType::DecimalNumber:
      if (c == '.' && !pointSeen) {
        pointSeen = true;
        return true;
      }
      return isDigit(c) || (c == '-' && kept.empty());
  }
  return false;
}

// Text of the number grammar: -?digits for integers, -?(digits)?(.digits?)? with a digit
// somewhere for reals. from_chars alone would also take "inf", "1e5" and the like.
bool isNumberText(std::string_view t, bool real) {
  // Only one '-' is skipped, so "--5" fails in the loop.
  std::size_t i = t.empty() || t[0] != '-' ? 0 : 1;
  bool digit = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') {
      digit = true;
    } else if (real && t[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

}  // namespace

std::string filterTypedText(std::string_view typed, UiContentType type, int characterLimit) {
  std::string kept;
  std::size_t characters = 0;
  bool pointSeen = false;
  for (std::size_t i = 0; i < typed.size();) {
    // Counts kept characters only, so dropped ones use up no room: "a12x3" as an integer with
    // limit 2 gives "12".
    if (characterLimit > 0 && characters >= static_cast<std::size_t>(characterLimit)) break;
    char32_t c = 0;
    const std::size_t n = sequenceLength(typed, i, c);
    if (n == 0) {
      // Skips a single byte, so a valid character right after a broken one is still found.
      ++i;
      continue;
    }
    if (accepts(type, c, kept, pointSeen)) {
      kept.append(typed.substr(i, n));
      ++characters;
    }
    i += n;
  }
  return kept;
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const std::size_t n = sequenceLength(text, i, c);
    // Invalid bytes are stepped over one at a time and not counted.
    i += n == 0 ? 1 : n;
    if (n != 0) ++count;
  }
  return count;
}

std::optional<int> parseWholeNumber(std::string_view text) {
  if (!isNumberText(text, false)) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits too many for an int pass the grammar but fail here, so the caller gets none instead of
  // a clipped value.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> parseRealNumber(std::string_view text) {
  // The grammar lets "5." and ".5" through but stops "1e5" and "inf" before from_chars sees them.
  if (!isNumberText(text, true)) return std::nullopt;
  double value = 0;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace tw
