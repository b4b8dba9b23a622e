// What an input field accepts from typed text, by its content type.
//
// Typed text arrives as UTF-8 from the platform, possibly pasted. Invalid UTF-8 bytes and
// control characters (a pasted newline) never enter a field; a number field keeps digits, a
// leading '-' and, for decimals, one '.'; the character limit counts characters, not bytes, and
// never cuts one in half. Depends on engine/reflect/enum_table.h only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/enum_table.h"

namespace tw {

enum class UiContentType { Standard, IntegerNumber, DecimalNumber };
inline const EnumTable& describeEnum(UiContentType) {
  static const EnumTable table{{"Standard", 0}, {"IntegerNumber", 1}, {"DecimalNumber", 2}};
  return table;
}

// `typed` as a field of `type` keeps it, cut to `characterLimit` characters (0 or less: no
// limit). A '-' counts only as the first character kept; a second '.' is dropped.
std::string filterTypedText(std::string_view typed, UiContentType type, int characterLimit);

// Characters (code points) of valid UTF-8 text.
std::size_t characterCount(std::string_view text);

// The whole text as a number in the fixed culture of the game: an optional '-', digits, and for
// reals one '.'. Nothing else is allowed (no spaces, no exponent, no "inf"); a number out of
// range reads as none. "", "-" and "." read as none.
std::optional<int> parseWholeNumber(std::string_view text);
std::optional<double> parseRealNumber(std::string_view text);

}  // namespace tw
