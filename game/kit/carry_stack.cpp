// The carry stack's one rule for stacking and unstacking carried items.
#include "game/kit/carry_stack.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/world/game_object.h"
#include "engine/world/world.h"

namespace tw {

// Puts copies of templates on a carry list and takes them off again. push and pushUpright differ
// in the rotation they hand to place, which poses the copy and appends it; top, pop and take
// search from the back, past entries whose item is gone. The list belongs to the caller and must
// outlive the CarryStack, which holds it by reference. Taking an item off does not destroy or move
// the object.
GameObject& CarryStack::push(GameObject* holder, const GameObject& itemTemplate) {
  World& world = itemTemplate.world();
  GameObject& item = world.instantiate(itemTemplate, holder);
  item.setActive(false);
  // One draw per item, before anything else of the item is decided: seeded plays replay the
  // same stacks only while the draws keep this order.
  const float turn = world.random().range(-kMaxTurn, kMaxTurn);
  // With the turn on the left, the item turns about the holder's vertical axis even when the
  // template is tilted.
  return place(item, itemTemplate,
               glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)) * itemTemplate.localRotation());
}

GameObject& CarryStack::pushUpright(GameObject* holder, const GameObject& itemTemplate) {
  GameObject& item = itemTemplate.world().instantiate(itemTemplate, holder);
  item.setActive(false);
  return place(item, itemTemplate, itemTemplate.localRotation());
}

GameObject& CarryStack::place(GameObject& item, const GameObject& itemTemplate, glm::quat rotation) {
  item.setLocalRotation(rotation);
  // The size is read before the item is added: with a step of 0.17 the first item is raised by 0
  // and the third by 0.34.
  item.setLocalPosition(itemTemplate.localPosition() +
                        glm::vec3(0, itemStep_ * static_cast<float>(items_.size()), 0));
  item.setLocalScale(itemTemplate.localScale());
  items_.emplace_back(&item);
  return item;
}

GameObject* CarryStack::top() const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (*it) return it->get();
  return nullptr;
}

GameObject* CarryStack::pop() {
  while (!items_.empty()) {
    GameObject* item = items_.back().get();
    items_.pop_back();
    if (item) return item;
  }
  return nullptr;
}

GameObject* CarryStack::take(std::string_view kind) {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    GameObject* item = it->get();
    if (!item || item->name() != kind) continue;
    // A reverse iterator's base() lies one element past it, so the next one's base() is the
    // matched element itself.
    items_.erase(std::next(it).base());
    return item;
  }
  return nullptr;
}

Json carriedItemsJson(const std::vector<Ref<GameObject>>& items) {
  Json out = Json::array();
  for (const Ref<GameObject>& item : items) {
    if (const GameObject* o = item.get())
      out.push_back({{"name", o->name()}, {"height", o->localPosition().y}});
    else
      out.push_back(nullptr);
  }
  return out;
}

}  // namespace tw
