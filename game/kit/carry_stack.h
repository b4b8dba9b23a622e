// The carry stack: the items a character carries, in order, under its carry holder; the top is
// the last. Each carried item is a copy of a hidden template under the holder, raised one step per
// item already carried and turned at random about the vertical axis, so a stack never looks
// machine-made.
//
// The list itself stays a field of each character (`listCarry`, read by the content tools and
// the autopilot); a CarryStack is a short-lived view over it that keeps the one rule for putting
// items on and taking them off. Items destroyed meanwhile (a station that consumed one) stay in
// the list as empty references until taken; they still count for the height of the next item, as
// the content's stacks were laid out with that in mind.
// Depends on engine_core.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/world/lifetime.h"
#include "engine/world/type_info.h"

namespace tw {

class GameObject;

class CarryStack {
 public:
  static constexpr float kItemStep = 0.17f;  // height of one carried item
  static constexpr float kMaxTurn = 15.0f;   // degrees, either way about the vertical axis

  explicit CarryStack(std::vector<Ref<GameObject>>& items, float itemStep = kItemStep)
      : items_(items), itemStep_(itemStep) {}

  // A copy of `itemTemplate` put on top: under `holder` with the template's scale, raised by the
  // item step per item already in the list and turned by a random angle drawn from the world's
  // random source. Left hidden for the caller to finish and show.
  GameObject& push(GameObject* holder, const GameObject& itemTemplate);
  // The same without the turn: a carried person keeps its template's facing, and no random
  // number is drawn for it.
  GameObject& pushUpright(GameObject* holder, const GameObject& itemTemplate);
  // The top item still there, left on the stack; null when none is.
  GameObject* top() const;
  // Takes the top item off (items destroyed meanwhile are dropped on the way); null when empty.
  GameObject* pop();
  // Takes off the topmost item copied from the template named `kind`, wherever it lies in the
  // stack; null when none is carried. Requests name the kind they want, not a position.
  GameObject* take(std::string_view kind);

  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  float itemStep() const { return itemStep_; }

 private:
  GameObject& place(GameObject& item, const GameObject& itemTemplate, glm::quat rotation);

  std::vector<Ref<GameObject>>& items_;
  float itemStep_;
};

// The items of a carry list as --watch shows them, bottom first: each item's name and its height
// above the holder ({"name": "Egg", "height": 0.34}), null for one destroyed meanwhile.
Json carriedItemsJson(const std::vector<Ref<GameObject>>& items);

}  // namespace tw
