// Names of an enumeration's values, for content files and tools.
//
// A reflected enum field needs a `describeEnum` overload found next to the enum:
//   enum class CarryObjType { None, Egg };
//   inline const EnumTable& describeEnum(CarryObjType) {
//     static const EnumTable table{{"None", 0}, {"Egg", 1}};
//     return table;
//   }
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

class EnumTable {
 public:
  EnumTable(std::initializer_list<std::pair<std::string, long long>> entries) : entries_(entries) {}

  std::optional<long long> valueOf(std::string_view name) const {
    for (const auto& [n, v] : entries_)
      if (n == name) return v;
    return std::nullopt;
  }
  std::optional<std::string> nameOf(long long value) const {
    for (const auto& [n, v] : entries_)
      if (v == value) return n;
    return std::nullopt;
  }
  std::string names() const {
    std::string out;
    for (const auto& [n, v] : entries_) out += (out.empty() ? "" : ", ") + n;
    return out;
  }

 private:
  std::vector<std::pair<std::string, long long>> entries_;
};

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E e) {
  { describeEnum(e) } -> std::convertible_to<const EnumTable&>;
};

}  // namespace tw
