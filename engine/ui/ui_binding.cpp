// Running and checking bindings, and reading them from content.
#include "engine/ui/ui_binding.h"

#include <algorithm>
#include <iterator>

#include "engine/platform/log.h"
#include "engine/world/component.h"

namespace tw {

namespace {

// Carries a binding through its three stages. fromJson builds it from content and throws
// FieldError on a bad shape, checkBindings then gathers problems as text without calling anything,
// and callBinding runs it. The last two both resolve the target, then the component by type name,
// then the method by name. Nothing found is stored in the binding, so each call looks it up again.
// The keys listed here are the ones fromJson accepts.
const char* const kBindingKeys[] = {"target", "component", "method", "argument"};

// Null is not a scalar here, so callers that allow "no argument" test for null themselves.
bool isScalar(const Json& j) { return j.is_boolean() || j.is_number() || j.is_string(); }

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

// Compares the exact type name in component order. The object keeps ownership of the component
// returned.
Component* findComponentByTypeName(const GameObject& object, std::string_view typeName) {
  for (std::size_t i = 0; i < object.componentCount(); ++i)
    if (object.componentAt(i).typeInfo().name == typeName) return &object.componentAt(i);
  return nullptr;
}

// Stops at the first step that fails, logs it and returns false. Of the exceptions the call may
// throw, only Json::type_error is caught; others reach the caller.
bool callBinding(const UiBinding& binding, const Json& argument, std::string_view where) {
  const std::string prefix = std::string(where) + ": ";
  GameObject* target = binding.target.get();
  if (!target) {
    logWarning(prefix + "the target object is missing; " + binding.component + "." + binding.method +
               " not called");
    return false;
  }
  Component* component = findComponentByTypeName(*target, binding.component);
  if (!component) {
    logWarning(prefix + inQuotes(target->path()) + " has no " + binding.component);
    return false;
  }
  const MethodInfo* method = component->typeInfo().method(binding.method);
  if (!method) {
    logWarning(prefix + binding.component + " has no method " + inQuotes(binding.method));
    return false;
  }
  const std::string name = binding.component + "." + binding.method;
  // Only a one-argument method needs a value. Null stands for "none given", so it is refused
  // before the call.
  if (method->arity == 1 && argument.is_null()) {
    logWarning(prefix + name + " needs an argument and the binding gives none");
    return false;
  }
  try {
    // A method without arguments gets a null Json whatever was passed, which lets an input field
    // offer its text to either kind of method.
    method->call(*component, method->arity == 1 ? argument : Json());
  } catch (const Json::type_error&) {
    // The reflected call converts the argument before it enters the method, so a mismatch
    // is reported here without the method having run.
    logWarning(prefix + name + " cannot take the argument " + argument.dump());
    return false;
  }
  return true;
}

void checkBindings(const std::vector<UiBinding>& bindings, std::string_view fieldName, BindingArgument mode,
                   std::vector<std::string>& problems) {
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const UiBinding& b = bindings[i];
    const std::string prefix = std::string(fieldName) + " item " + std::to_string(i) + ": ";
    GameObject* target = b.target.get();
    // No `continue` here: without a target the component and method names can still be checked
    // through the registry.
    if (!target) problems.push_back(prefix + "no target object");
    if (b.component.empty()) {
      problems.push_back(prefix + "no component type");
      continue;
    }
    Component* component = target ? findComponentByTypeName(*target, b.component) : nullptr;
    // The component on the target supplies the type when there is one. Otherwise the registry
    // does, so a wrong method name is reported even when the target is missing or lacks the
    // component.
    const TypeInfo* info = component ? &component->typeInfo() : TypeRegistry::global().find(b.component);
    if (!info) {
      problems.push_back(prefix + "unknown component type " + inQuotes(b.component));
      continue;
    }
    if (target && !component)
      problems.push_back(prefix + inQuotes(target->path()) + " has no " + b.component);
    const MethodInfo* method = info->method(b.method);
    if (!method) {
      problems.push_back(prefix + b.component + " has no method " + inQuotes(b.method));
      continue;
    }
    const std::string name = b.component + "." + b.method;
    if (!b.argument.is_null() && !isScalar(b.argument)) {
      problems.push_back(prefix + "the argument must be true/false, a number or a text");
      continue;
    }
    // The control's text replaces the argument in this mode, so the arity checks below do not
    // apply.
    if (mode == BindingArgument::FieldText) {
      if (!b.argument.is_null())
        problems.push_back(prefix + "an input field passes its text to " + name + "; the argument " +
                           b.argument.dump() + " is not used");
      continue;
    }
    // For fixed arguments, presence must match the arity: a one-argument method with null and a
    // no-argument method given 2 are both reported.
    if (method->arity == 1 && b.argument.is_null())
      problems.push_back(prefix + name + " needs an argument");
    else if (method->arity == 0 && !b.argument.is_null())
      problems.push_back(prefix + name + " takes no argument; " + b.argument.dump() + " is not used");
  }
}

Json FieldTraits<UiBinding>::toJson(const UiBinding& b) {
  Json out = {{"target", FieldTraits<Ref<GameObject>>::toJson(b.target)},
              {"component", b.component},
              {"method", b.method}};
  // The key is left out for null, which fromJson reads back as null.
  if (!b.argument.is_null()) out["argument"] = b.argument;
  return out;
}

UiBinding FieldTraits<UiBinding>::fromJson(const Json& j, const RefResolver& resolver) {
  if (!j.is_object())
    throw FieldError("expected a binding {\"target\", \"component\", \"method\"}, got " +
                     detail::jsonTypeName(j));
  // Runs before the names are read, so a misspelt "metod" is reported as an unknown key rather
  // than as a missing method.
  for (const auto& [key, value] : j.items())
    if (std::find(std::begin(kBindingKeys), std::end(kBindingKeys), key) == std::end(kBindingKeys))
      throw FieldError("unknown key " + inQuotes(key) +
                       " in a binding; it has target, component, method and argument");
  // A missing key, a value that is not a string and an empty string all give the same error.
  auto name = [&](const char* key) {
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
      throw FieldError(std::string("a binding needs a \"") + key + "\" name");
    return j[key].get<std::string>();
  };
  UiBinding b;
  b.component = name("component");
  b.method = name("method");
  if (j.contains("argument")) {
    const Json& a = j["argument"];
    // An explicit null is accepted and means the same as leaving the key out.
    if (!a.is_null() && !isScalar(a))
      throw FieldError("a binding's argument must be true/false, a number or a text, got " +
                       detail::jsonTypeName(a));
    b.argument = a;
  }
  // A binding without this key still loads, with `target` left at its default; finding the gap is
  // left to checkBindings.
  if (j.contains("target")) b.target = FieldTraits<Ref<GameObject>>::fromJson(j["target"], resolver);
  return b;
}

}  // namespace tw
