// Resolving content bindings through reflection.
#include "engine/input/method_binding.h"

#include "engine/world/type_info.h"

namespace tw {

// A component type set on its own still counts as empty, while a target without a method, or the
// reverse, goes on to resolveBinding to be reported.
bool bindingIsEmpty(const Ref<GameObject>& target, std::string_view method) {
  return !target && method.empty();
}

BoundMethod resolveBinding(const Ref<GameObject>& target, std::string_view componentType,
                           std::string_view method, std::string& problem) {
  const std::string name(method);
  if (!target) {
    problem = "no target object for \"" + name + "\"";
    return {};
  }
  if (method.empty()) {
    problem = "no method named for \"" + target->path() + "\"";
    return {};
  }
  // Tells a missing component apart from a missing method in the final message.
  bool typeFound = false;
  for (std::size_t i = 0; i < target->componentCount(); ++i) {
    Component& c = target->componentAt(i);
    const TypeInfo& type = c.typeInfo();
    if (!componentType.empty() && type.name != componentType) continue;
    typeFound = true;
    const MethodInfo* m = type.method(method);
    if (!m) continue;
    // The first component with the name settles the search, even if a later one has a version
    // without an argument.
    if (m->arity != 0) {
      problem = "\"" + target->path() + ":" + type.name + "\" method \"" + name + "\" takes an argument";
      return {};
    }
    // The component is a plain pointer, so callers resolve again for each event rather than keep
    // it.
    return {&c, m};
  }
  // With an empty type this is skipped, even on a target without components, and the method is
  // reported missing.
  if (!componentType.empty() && !typeFound)
    problem = "\"" + target->path() + "\" has no " + std::string(componentType);
  else
    problem = "\"" + target->path() + "\" has no method \"" + name + "\"" +
              (componentType.empty() ? "" : " on " + std::string(componentType));
  return {};
}

}  // namespace tw
