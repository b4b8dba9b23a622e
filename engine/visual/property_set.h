// Named shader values: colours, 4-vectors, reals, whole numbers and textures by name.
//
// A material has one set for all its users; a renderer may carry its own set whose values win
// over its material's, name by name ("_Arc1" of one progress ring, the colours of one water
// surface). Values are typed: reading a name as another kind than it was set with gives none,
// so a shader's int property set as a real is caught instead of silently read as 0.
// Depends on engine/reflect (colours, JSON, field traits).
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/reflect/color.h"
#include "engine/reflect/field_traits.h"

namespace tw {

struct TextureName {
  std::string name;
  friend bool operator==(const TextureName&, const TextureName&) = default;
};

// In the order of PropertyValue's alternatives.
enum class PropertyKind { Color, Vec4, Float, Int, Texture };

using PropertyValue = std::variant<Color, glm::vec4, float, int, TextureName>;

class PropertySet {
 public:
  void set(std::string_view name, PropertyValue value);
  void setColor(std::string_view name, Color value) { set(name, value); }
  void setVec4(std::string_view name, glm::vec4 value) { set(name, value); }
  void setFloat(std::string_view name, float value) { set(name, value); }
  void setInt(std::string_view name, int value) { set(name, value); }
  void setTexture(std::string_view name, std::string texture) { set(name, TextureName{std::move(texture)}); }

  // None when the name is not set or holds another kind.
  std::optional<Color> getColor(std::string_view name) const { return get<Color>(name); }
  std::optional<glm::vec4> getVec4(std::string_view name) const { return get<glm::vec4>(name); }
  std::optional<float> getFloat(std::string_view name) const { return get<float>(name); }
  std::optional<int> getInt(std::string_view name) const { return get<int>(name); }
  std::optional<std::string> getTexture(std::string_view name) const;

  bool has(std::string_view name) const { return find(name) != nullptr; }
  std::optional<PropertyKind> kindOf(std::string_view name) const;
  const PropertyValue* find(std::string_view name) const;
  bool remove(std::string_view name);
  void clear() { values_.clear(); }
  bool empty() const { return values_.empty(); }
  std::size_t size() const { return values_.size(); }
  // By name, in name order.
  const std::map<std::string, PropertyValue, std::less<>>& values() const { return values_; }

  friend bool operator==(const PropertySet&, const PropertySet&) = default;

 private:
  template <class T>
  std::optional<T> get(std::string_view name) const {
    const PropertyValue* v = find(name);
    if (!v || !std::holds_alternative<T>(*v)) return std::nullopt;
    return std::get<T>(*v);
  }

  std::map<std::string, PropertyValue, std::less<>> values_;
};

const char* propertyKindName(PropertyKind kind);

// Content form, one entry per property, the kind named:
//   { "_Arc1": { "int": 360 }, "_Tiling": { "vec4": [1, 1, 0, 0] }, "_WaterColor": { "color":
//     "#3080ff" }, "_Depth": { "float": 0.4 }, "_WaterTex": { "texture": "water" } }
Json propertySetToJson(const PropertySet& set);
// Reads every good entry into `out` and appends one message per bad entry ("_Arc1: ...").
void readPropertySet(const Json& j, PropertySet& out, std::vector<std::string>& problems);

template <>
struct FieldTraits<PropertySet> {
  // FieldKind has no kind for a map of values; a list of named values is the closest.
  static constexpr FieldKind kind = FieldKind::List;
  static Json toJson(const PropertySet& set) { return propertySetToJson(set); }
  static PropertySet fromJson(const Json& j, const RefResolver&);
};

}  // namespace tw
