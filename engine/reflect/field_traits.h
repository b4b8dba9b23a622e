// How each kind of field value is read from content, written out, copied and remapped.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/reflect/color.h"
#include "engine/reflect/enum_table.h"
#include "engine/world/game_object.h"
#include "engine/world/lifetime.h"
#include "engine/world/type_info.h"

namespace tw {

// Ties a C++ field type to its FieldKind and to the functions that convert it to and from JSON.
// The template itself is left undefined, so a type without a specialisation fails ReflectableField
// and Reflect::field will not take it. Plain values ignore the resolver; references use it to find
// an object by path, and add remap, which exchanges their target through a RefMap. Lists hand the
// work to the traits of their element type. A fromJson returns a whole value or throws FieldError,
// so the setter built in Reflect::field leaves the member as it was when reading fails.
template <class T>
struct FieldTraits;

namespace detail {
std::string jsonTypeName(const Json& j);
float readNumber(const Json& j);
glm::vec2 readVec2(const Json& j);
glm::vec3 readVec3(const Json& j);
Color readColor(const Json& j);
// Splits "Path/To/Object" or "Path/To/Object:Type" and finds the object; throws FieldError.
GameObject& resolveReference(const Json& j, const RefResolver& resolver);
std::string referenceText(const GameObject* object);
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static Json toJson(bool v) { return v; }
  static bool fromJson(const Json& j, const RefResolver&) {
    // No conversion from numbers: 0 and 1 are refused.
    if (!j.is_boolean()) throw FieldError("expected true or false, got " + detail::jsonTypeName(j));
    return j.get<bool>();
  }
};

template <>
struct FieldTraits<int> {
  static constexpr FieldKind kind = FieldKind::Int;
  static Json toJson(int v) { return v; }
  static int fromJson(const Json& j, const RefResolver&) {
    // Goes by how the number was parsed, not by its value: 3 is accepted, 3.0 is a float and
    // refused.
    if (!j.is_number_integer()) throw FieldError("expected a whole number, got " + detail::jsonTypeName(j));
    // An unsigned literal above 2^63 would wrap into range as a signed one.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > INT32_MAX)
      throw FieldError("number out of range: " + j.dump());
    auto v = j.get<long long>();
    // Large unsigned values are already gone, so the signed 64-bit value is exact here:
    // -2147483648 passes and -2147483649 is refused.
    if (v < INT32_MIN || v > INT32_MAX) throw FieldError("number out of range: " + j.dump());
    return static_cast<int>(v);
  }
};

template <>
struct FieldTraits<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static Json toJson(float v) { return v; }
  static float fromJson(const Json& j, const RefResolver&) { return detail::readNumber(j); }
};

template <>
struct FieldTraits<double> {
  // Shares the Float kind with float but is not narrowed, so 1e300 is kept here while a float
  // field refuses it.
  static constexpr FieldKind kind = FieldKind::Float;
  static Json toJson(double v) { return v; }
  static double fromJson(const Json& j, const RefResolver&) {
    if (!j.is_number()) throw FieldError("expected a number, got " + detail::jsonTypeName(j));
    return j.get<double>();
  }
};

template <>
struct FieldTraits<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static Json toJson(const std::string& v) { return v; }
  static std::string fromJson(const Json& j, const RefResolver&) {
    if (!j.is_string()) throw FieldError("expected a text, got " + detail::jsonTypeName(j));
    return j.get<std::string>();
  }
};

template <>
struct FieldTraits<glm::vec2> {
  static constexpr FieldKind kind = FieldKind::Vec2;
  static Json toJson(glm::vec2 v) { return Json::array({v.x, v.y}); }
  static glm::vec2 fromJson(const Json& j, const RefResolver&) { return detail::readVec2(j); }
};

template <>
struct FieldTraits<glm::vec3> {
  static constexpr FieldKind kind = FieldKind::Vec3;
  static Json toJson(glm::vec3 v) { return Json::array({v.x, v.y, v.z}); }
  static glm::vec3 fromJson(const Json& j, const RefResolver&) { return detail::readVec3(j); }
};

template <>
struct FieldTraits<Color> {
  static constexpr FieldKind kind = FieldKind::Color;
  // Four numbers whichever form the colour was read from; readColor takes this form back.
  static Json toJson(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
  static Color fromJson(const Json& j, const RefResolver&) { return detail::readColor(j); }
};

template <DescribedEnum E>
struct FieldTraits<E> {
  static constexpr FieldKind kind = FieldKind::Enum;
  static Json toJson(E v) {
    // E{} only selects the describeEnum overload. A value missing from the table is written as its
    // number, and where two entries share a value the first one's name is used.
    auto name = describeEnum(E{}).nameOf(static_cast<long long>(v));
    return name ? Json(*name) : Json(static_cast<long long>(v));
  }
  static E fromJson(const Json& j, const RefResolver&) {
    const EnumTable& table = describeEnum(E{});
    if (!j.is_string())
      throw FieldError("expected one of " + table.names() + ", got " + detail::jsonTypeName(j));
    // Names must match exactly: with entries "None" and "Egg", "egg" is refused and the message
    // lists both.
    auto v = table.valueOf(j.get<std::string>());
    if (!v)
      throw FieldError("unknown value \"" + j.get<std::string>() + "\"; expected one of " + table.names());
    return static_cast<E>(*v);
  }
};

template <>
struct FieldTraits<Ref<GameObject>> {
  static constexpr FieldKind kind = FieldKind::ObjectRef;
  static constexpr bool isReference = true;
  static Json toJson(const Ref<GameObject>& r) {
    // An empty reference is written as null, which fromJson turns back into an empty one.
    return r ? Json(detail::referenceText(r.get())) : Json(nullptr);
  }
  static Ref<GameObject> fromJson(const Json& j, const RefResolver& resolver) {
    if (j.is_null()) return {};
    return &detail::resolveReference(j, resolver);
  }
  static void remap(Ref<GameObject>& r, const RefMap& map) {
    // A target that is not in the map stays as it is, so references to objects outside the mapped
    // set survive.
    if (auto it = map.find(r.get()); r && it != map.end()) r = static_cast<GameObject*>(it->second);
  }
};

template <class C>
requires std::is_base_of_v<Component, C>
struct FieldTraits<Ref<C>> {
  static constexpr FieldKind kind = FieldKind::ComponentRef;
  static constexpr bool isReference = true;
  static Json toJson(const Ref<C>& r) {
    return r ? Json(detail::referenceText(&r->gameObject()) + ":" + std::string(C::kTypeName))
             : Json(nullptr);
  }
  static Ref<C> fromJson(const Json& j, const RefResolver& resolver) {
    if (j.is_null()) return {};
    GameObject& object = detail::resolveReference(j, resolver);
    // The type written after the colon has been dropped by now, so "Area/Shelf" alone works as
    // well; C decides which component is fetched. An object without one is an error, not an empty
    // reference.
    C* component = object.getComponent<C>();
    if (!component) throw FieldError("\"" + object.path() + "\" has no " + std::string(C::kTypeName));
    return component;
  }
  static void remap(Ref<C>& r, const RefMap& map) {
    // The cast goes through Component first so that the step down to C can adjust the address when
    // C has several bases.
    if (auto it = map.find(r.get()); r && it != map.end())
      r = static_cast<C*>(static_cast<Component*>(it->second));
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static constexpr FieldKind kind = FieldKind::List;
  // Reflect::field copies this into the FieldInfo; for types without it, the element kind equals
  // the kind.
  static constexpr FieldKind elementKind = FieldTraits<E>::kind;
  // True for a list of Ref<GameObject>, whose traits declare the flag, and false for a list of
  // float, whose traits do not.
  static constexpr bool isReference = requires { FieldTraits<E>::isReference; };
  static Json toJson(const std::vector<E>& v) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(FieldTraits<E>::toJson(e));
    return out;
  }
  static std::vector<E> fromJson(const Json& j, const RefResolver& resolver) {
    if (!j.is_array()) throw FieldError("expected a list, got " + detail::jsonTypeName(j));
    std::vector<E> out;
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        out.push_back(FieldTraits<E>::fromJson(j[i], resolver));
      } catch (const FieldError& e) {
        // Adds the zero-based position as the error passes up: [1, "a"] read as whole numbers
        // gives "item 1: expected a whole number, got a text ("a")".
        throw FieldError("item " + std::to_string(i) + ": " + e.what());
      }
    }
    return out;
  }
  static void remap(std::vector<E>& v, const RefMap& map) {
    // Must be decided at compile time, because traits such as those of float have no remap to
    // call.
    if constexpr (isReference)
      for (auto& e : v) FieldTraits<E>::remap(e, map);
  }
};

template <class T>
concept ReflectableField = requires {
  FieldTraits<T>::kind;
};

// Finding the flag is not enough, since a list declares it even when it is false, so the lambda
// returns its value. The lambda repeats the test because both sides of && are compiled: without
// the inner check, int, which has no flag, would not build. Thus int and a list of float give
// false, Ref<GameObject> gives true.
template <class T>
constexpr bool isReferenceField = requires {
  FieldTraits<T>::isReference;
}
&&[] {
  if constexpr (requires { FieldTraits<T>::isReference; })
    return FieldTraits<T>::isReference;
  else
    return false;
}();

}  // namespace tw
