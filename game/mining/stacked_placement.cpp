// Copying a template onto a pile and taking the newest one off.
#include "game/mining/stacked_placement.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/world/world.h"

namespace tw {

namespace {
constexpr float kMaxTurn = 7.0f;  // degrees, either way
}

GameObject& placeOnStack(World& world, const GameObject& prefab, GameObject* parent,
                         std::vector<Ref<GameObject>>& pile, const StackOffset& offset) {
  GameObject& copy = world.instantiate(prefab, parent);
  copy.setLocalScale(prefab.localScale());
  const float turn = world.random().range(-kMaxTurn, kMaxTurn);
  copy.setLocalRotation(prefab.localRotation() * glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)));
  // The offset is taken before the copy joins the pile, so the first object gets offset(0).
  copy.setLocalPosition(prefab.localPosition() + offset(static_cast<int>(pile.size())));
  // Shown only once scale, turn and place are set, so a copy of a hidden template does not become
  // active at the template's own pose.
  copy.setActive(true);
  pile.emplace_back(&copy);
  return copy;
}

GameObject* takeFromStack(std::vector<Ref<GameObject>>& pile) {
  // Loops because the newest entries may refer to destroyed objects; each is popped, so the pile
  // shrinks even when null is returned.
  while (!pile.empty()) {
    GameObject* top = pile.back().get();
    pile.pop_back();
    if (!top) continue;
    top->setParent(nullptr, true);
    return top;
  }
  return nullptr;
}

}  // namespace tw
