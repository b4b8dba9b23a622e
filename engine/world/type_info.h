// One description per component class: its fields and the methods callable by name.
//
// The scene loader, object copies, delayed calls by name, button bindings and the command
// line's --watch all read this one description. A class describes itself once:
//
//   class Spinner : public Component {
//     TW_COMPONENT(Spinner)
//     float speed = 90;
//     void Reverse();
//     template <class R> static void describe(R& r) {
//       r.field("speed", &Spinner::speed).method("Reverse", &Spinner::Reverse);
//     }
//   };
//
// and is registered by name with `registerComponent<Spinner>()`. The description itself is built
// by `typeInfoOf<T>()` in engine/reflect/reflect.h, which the class includes for TW_COMPONENT.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace tw {

class Component;
class GameObject;
class Lifetime;

using Json = nlohmann::json;

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vec2,
  Vec3,
  Color,
  Enum,
  ObjectRef,
  ComponentRef,
  List,
};

// A bad value for a field; the loader adds file, object path and field name.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Finds objects named by path while fields are read from content.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  // Returns null when nothing has that path.
  virtual GameObject* resolveObject(std::string_view path) const = 0;
};

// Maps originals to their copies while an object tree is copied.
using RefMap = std::unordered_map<const Lifetime*, Lifetime*>;

struct FieldInfo {
  std::string name;
  FieldKind kind;
  FieldKind elementKind;       // for lists
  std::string referencedType;  // for component references: the component type's name
  bool holdsReferences = false;
  std::function<Json(const Component&)> get;
  std::function<void(Component&, const Json&, const RefResolver&)> set;
  std::function<void(Component& to, const Component& from)> copy;
  std::function<void(Component&, const RefMap&)> remap;
};

// A value shown to --watch and snapshots but never loaded, copied or saved: run-time state
// (a carry stack, a customer's count) that content must not set.
struct ViewInfo {
  std::string name;
  std::function<Json(const Component&)> get;
};

struct MethodInfo {
  std::string name;
  int arity;  // 0 or 1
  std::function<void(Component&, const Json&)> call;
};

class TypeInfo {
 public:
  std::string name;
  const std::type_info* cppType = nullptr;  // the C++ class described
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<ViewInfo> views;

  const FieldInfo* field(std::string_view fieldName) const;
  const ViewInfo* view(std::string_view viewName) const;
  const MethodInfo* method(std::string_view methodName) const;
};

// Component classes by name.
class TypeRegistry {
 public:
  static TypeRegistry& global();
  // Adding the same class again does nothing. A second class under a name already taken throws
  // std::logic_error naming both classes; the first stays.
  void add(const TypeInfo& info);
  const TypeInfo* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, const TypeInfo*, std::less<>> types_;
};

template <class T>
const TypeInfo& typeInfoOf();

template <class T>
void registerComponent() {
  TypeRegistry::global().add(typeInfoOf<T>());
}

}  // namespace tw
