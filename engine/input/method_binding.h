// Calls set up in content: "on this event, call method M of component C on object O". The
// target is a reflected object reference plus two texts, because that is what content can
// name; the method is found through the component's reflection.
//
// Depends on engine_core (objects, reflection).
#pragma once

#include <string>
#include <string_view>

#include "engine/world/game_object.h"
#include "engine/world/lifetime.h"

namespace tw {

struct MethodInfo;

struct BoundMethod {
  Component* component = nullptr;
  const MethodInfo* method = nullptr;
};

// True when nothing is bound (no target and no method): an unused event, not a mistake.
bool bindingIsEmpty(const Ref<GameObject>& target, std::string_view method);

// Finds the method without calling it. `componentType` may be empty: the first component of the
// target that has a method of that name is taken. Only methods without an argument qualify.
// Returns an empty BoundMethod and says why in `problem` when the binding cannot be called.
BoundMethod resolveBinding(const Ref<GameObject>& target, std::string_view componentType,
                           std::string_view method, std::string& problem);

}  // namespace tw
