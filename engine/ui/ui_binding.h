// A call that content wires to a control: "on click, call Method on the Type of that object".
//
// Buttons and input fields keep lists of bindings. A binding names its target object, the
// component type on it and a reflected method, with an optional fixed argument (bool, number or
// text). Calls go through the method's reflected description, so a binding can reach whatever a
// delayed call by name can. Depends on engine/reflect and engine/world.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/field_traits.h"
#include "engine/world/game_object.h"
#include "engine/world/lifetime.h"
#include "engine/world/type_info.h"

namespace tw {

struct UiBinding {
  Ref<GameObject> target;
  std::string component;  // the component type's reflected name, "UiManager"
  std::string method;     // the reflected method name, "TapToStart"
  Json argument;          // null: none; otherwise a bool, a number or a text
};

// What a list of bindings hands a one-argument method.
enum class BindingArgument {
  Fixed,      // each binding's own `argument` (buttons)
  FieldText,  // the control's text; a binding's own argument is not used (input fields)
};

// The first component on `object` whose reflected type name is `typeName`; null when none.
Component* findComponentByTypeName(const GameObject& object, std::string_view typeName);

// Runs one binding with `argument` for a one-argument method. A binding that cannot run (its
// target is gone, the component or method is missing, the argument does not suit the method)
// writes a developer warning naming `where` and returns false; it never throws for that.
bool callBinding(const UiBinding& binding, const Json& argument, std::string_view where);

// Appends to `problems` what is wrong with each binding of `bindings`, a field named `fieldName`:
// a missing target, an unknown component type, a target without that component, an unknown
// method, an argument the method cannot take or lacks.
void checkBindings(const std::vector<UiBinding>& bindings, std::string_view fieldName, BindingArgument mode,
                   std::vector<std::string>& problems);

// Bindings in content:
//   { "target": "Canvas/Start", "component": "UiPanel", "method": "Hide" }
//   { "target": "Hud", "component": "ItemButton", "method": "Select", "argument": 2 }
// The target is a path like any object reference and may be null (the checker reports it).
template <>
struct FieldTraits<UiBinding> {
  // FieldKind has no kind for a record; a binding is first of all a reference to its target.
  static constexpr FieldKind kind = FieldKind::ObjectRef;
  static constexpr bool isReference = true;
  static Json toJson(const UiBinding& b);
  static UiBinding fromJson(const Json& j, const RefResolver& resolver);
  static void remap(UiBinding& b, const RefMap& map) { FieldTraits<Ref<GameObject>>::remap(b.target, map); }
};

}  // namespace tw
