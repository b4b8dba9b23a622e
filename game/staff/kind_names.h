// Staff match what they carry to what a station asks for by name, not by number: the carried
// kinds, a bed's requests and a seat's dishes are separate enumerations that share value names.
// Depends on engine/reflect (the enumerations' names).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/enum_table.h"

namespace tw::kind_names {

// The value's name in its enumeration's table; empty for a value the table lacks.
template <class E>
std::string nameOf(E value) {
  return describeEnum(E{}).nameOf(static_cast<long long>(value)).value_or("");
}

// The value named `name`; none when the enumeration has no such name.
template <class E>
std::optional<E> named(std::string_view name) {
  const std::optional<long long> value = describeEnum(E{}).valueOf(name);
  if (!value) return std::nullopt;
  return static_cast<E>(*value);
}

}  // namespace tw::kind_names
