// Property sets: typed lookup and their content form.
#include "engine/visual/property_set.h"

#include <climits>

namespace tw {

namespace {

// Reads and writes property sets as JSON objects that name each value's kind, and looks values up
// by name. On the way in, readPropertySet passes each entry's kind and value to readValue, which
// throws FieldError for bad input; the message becomes one line in a problem list and reading goes
// on. On the way out, propertySetToJson wraps each value with valueToJson. Kinds are not stored
// separately: they come from the variant's index, so PropertyKind and PropertyValue must list
// their types in the same order.
PropertyValue readValue(const std::string& kind, const Json& v) {
  if (kind == "color") return detail::readColor(v);
  if (kind == "vec4") {
    if (!v.is_array() || v.size() != 4)
      throw FieldError("expected a list of 4 numbers, got " + detail::jsonTypeName(v));
    return glm::vec4(detail::readNumber(v[0]), detail::readNumber(v[1]), detail::readNumber(v[2]),
                     detail::readNumber(v[3]));
  }
  if (kind == "float") return detail::readNumber(v);
  if (kind == "int") {
    if (!v.is_number_integer()) throw FieldError("expected a whole number, got " + detail::jsonTypeName(v));
    // Read wide before narrowing, so 3000000000 is reported as out of range instead of wrapping
    // into some other int.
    const auto n = v.get<long long>();
    if (n < INT_MIN || n > INT_MAX) throw FieldError("number out of range: " + v.dump());
    return static_cast<int>(n);
  }
  if (kind == "texture") {
    if (!v.is_string()) throw FieldError("expected a texture name, got " + detail::jsonTypeName(v));
    return TextureName{v.get<std::string>()};
  }
  throw FieldError("unknown kind \"" + kind + "\"; expected color, vec4, float, int or texture");
}

Json valueToJson(const PropertyValue& value) {
  switch (static_cast<PropertyKind>(value.index())) {
    case PropertyKind::Color: {
      const Color c = std::get<Color>(value);
      return {{"color", Json::array({c.r, c.g, c.b, c.a})}};
    }
    case PropertyKind::Vec4: {
      const glm::vec4 v = std::get<glm::vec4>(value);
      return {{"vec4", Json::array({v.x, v.y, v.z, v.w})}};
    }
    case PropertyKind::Float:
      return {{"float", std::get<float>(value)}};
    case PropertyKind::Int:
      return {{"int", std::get<int>(value)}};
    case PropertyKind::Texture:
      return {{"texture", std::get<TextureName>(value).name}};
  }
  // Reached only by an index outside the five kinds, such as that of a valueless variant.
  return nullptr;
}

}  // namespace

void PropertySet::set(std::string_view name, PropertyValue value) {
  // Looks up by view, so a key string is built only for a new name. Overwriting may also change
  // the value's kind.
  if (auto it = values_.find(name); it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(name), std::move(value));
}

std::optional<std::string> PropertySet::getTexture(std::string_view name) const {
  auto t = get<TextureName>(name);
  if (!t) return std::nullopt;
  // The optional holds a copy, so moving the name out of it leaves the stored value intact.
  return std::move(t->name);
}

std::optional<PropertyKind> PropertySet::kindOf(std::string_view name) const {
  const PropertyValue* v = find(name);
  if (!v) return std::nullopt;
  return static_cast<PropertyKind>(v->index());
}

// The pointer leads into the map: adding other names keeps it valid, removing this one or clearing
// the set does not.
const PropertyValue* PropertySet::find(std::string_view name) const {
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

bool PropertySet::remove(std::string_view name) {
  auto it = values_.find(name);
  if (it == values_.end()) return false;
  values_.erase(it);
  return true;
}

const char* propertyKindName(PropertyKind kind) {
  switch (kind) {
    case PropertyKind::Color:
      return "color";
    case PropertyKind::Vec4:
      return "vec4";
    case PropertyKind::Float:
      return "float";
    case PropertyKind::Int:
      return "int";
    case PropertyKind::Texture:
      return "texture";
  }
  return "?";
}

Json propertySetToJson(const PropertySet& set) {
  Json out = Json::object();
  for (const auto& [name, value] : set.values()) out[name] = valueToJson(value);
  return out;
}

void readPropertySet(const Json& j, PropertySet& out, std::vector<std::string>& problems) {
  if (!j.is_object()) {
    problems.push_back("expected an object of \"name\": { \"kind\": value }, got " + detail::jsonTypeName(j));
    return;
  }
  for (const auto& [name, entry] : j.items()) {
    // Exactly one member is required, because only the first is read below.
    if (!entry.is_object() || entry.size() != 1) {
      problems.push_back(name +
                         ": expected one { \"kind\": value }, kind one of color, vec4, "
                         "float, int, texture");
      continue;
    }
    // Caught per entry, so one bad value does not stop those after it.
    try {
      out.set(name, readValue(entry.begin().key(), entry.begin().value()));
    } catch (const FieldError& e) {
      problems.push_back(name + ": " + e.what());
    }
  }
}

// All or nothing, unlike readPropertySet: a single problem discards the set, and two are thrown as
// one message, "a: ...; b: ...".
PropertySet FieldTraits<PropertySet>::fromJson(const Json& j, const RefResolver&) {
  PropertySet set;
  std::vector<std::string> problems;
  readPropertySet(j, set, problems);
  if (!problems.empty()) {
    std::string message;
    for (const auto& p : problems) message += (message.empty() ? "" : "; ") + p;
    throw FieldError(message);
  }
  return set;
}

}  // namespace tw
