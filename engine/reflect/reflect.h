// What a component class includes to describe itself: the TW_COMPONENT macro and the
// builder its `describe` function receives.
#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/reflect/field_traits.h"
#include "engine/world/component.h"
#include "engine/world/type_info.h"

namespace tw {

// Declares the reflection entry point of a component class; put it first in the class body.
// It leaves the access at public.
#define TW_COMPONENT(Type)                             \
 public:                                               \
  static constexpr std::string_view kTypeName = #Type; \
  const ::tw::TypeInfo& typeInfo() const override { return ::tw::typeInfoOf<Type>(); }

template <class T>
class Reflect {
 public:
  explicit Reflect(TypeInfo& info) : info_(info) {}

  // `member` may belong to a base class of T, so base classes can describe their part once.
  template <class M, class C>
  requires std::is_base_of_v<C, T> && ReflectableField<M> Reflect& field(const char* name, M C::*member) {
    M T::*m = member;
    FieldInfo f;
    f.name = name;
    f.kind = FieldTraits<M>::kind;
    f.elementKind = f.kind;
    if constexpr (requires { FieldTraits<M>::elementKind; }) f.elementKind = FieldTraits<M>::elementKind;
    f.holdsReferences = isReferenceField<M>;
    f.referencedType = referencedTypeName<M>();
    f.get = [m](const Component& c) { return FieldTraits<M>::toJson(static_cast<const T&>(c).*m); };
    f.set = [m](Component& c, const Json& j, const RefResolver& r) {
      static_cast<T&>(c).*m = FieldTraits<M>::fromJson(j, r);
    };
    f.copy = [m](Component& to, const Component& from) {
      static_cast<T&>(to).*m = static_cast<const T&>(from).*m;
    };
    if constexpr (isReferenceField<M>)
      f.remap = [m](Component& c, const RefMap& map) { FieldTraits<M>::remap(static_cast<T&>(c).*m, map); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Read-only values for --watch (ViewInfo): a member, shown as a field of its type would be...
  template <class M, class C>
  requires std::is_base_of_v<C, T> && ReflectableField<M> Reflect& view(const char* name, M C::*member) {
    M T::*m = member;
    info_.views.push_back(
        {name, [m](const Component& c) { return FieldTraits<M>::toJson(static_cast<const T&>(c).*m); }});
    return *this;
  }
  // ...or what a const method makes of the state.
  template <class C>
  requires std::is_base_of_v<C, T> Reflect& view(const char* name, Json (C::*fn)() const) {
    info_.views.push_back({name, [fn](const Component& c) { return (static_cast<const T&>(c).*fn)(); }});
    return *this;
  }

  template <class C>
  requires std::is_base_of_v<C, T> Reflect& method(const char* name, void (C::*fn)()) {
    info_.methods.push_back({name, 0, [fn](Component& c, const Json&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

  template <class C, class A>
  requires std::is_base_of_v<C, T> Reflect& method(const char* name, void (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    info_.methods.push_back(
        {name, 1, [fn](Component& c, const Json& arg) { (static_cast<T&>(c).*fn)(arg.get<Arg>()); }});
    return *this;
  }

 private:
  template <class M>
  static std::string referencedTypeName() {
    return referencedTypeNameOf(static_cast<M*>(nullptr));
  }
  template <class C>
  static std::string referencedTypeNameOf(Ref<C>*) {
    if constexpr (std::is_base_of_v<Component, C>)
      return std::string(C::kTypeName);
    else
      return "GameObject";
  }
  template <class C>
  static std::string referencedTypeNameOf(std::vector<C>*) {
    return referencedTypeNameOf(static_cast<C*>(nullptr));
  }
  static std::string referencedTypeNameOf(void*) { return {}; }

  TypeInfo& info_;
};

template <class T>
const TypeInfo& typeInfoOf() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = std::string(T::kTypeName);
    t.cppType = &typeid(T);
    if constexpr (std::is_abstract_v<T>)
      t.create = nullptr;
    else
      t.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    Reflect<T> builder(t);
    if constexpr (requires { T::describe(builder); }) T::describe(builder);
    return t;
  }();
  return info;
}

}  // namespace tw
