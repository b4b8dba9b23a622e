// The piles that grow beside the mining stations (a rack's coins, a desk's documents and cash
// bundles): each new object is a copy of a template, placed at the template's local position plus
// an offset that depends on how many lie there already, with the template's scale and rotation
// turned by a random -7 to 7 degrees about the vertical axis.
// Depends on engine_core.
#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/world/lifetime.h"

namespace tw {

class GameObject;
class World;

// The offset of the (n+1)-th object for a pile holding n.
using StackOffset = std::function<glm::vec3(int n)>;

// Copies `prefab` under `parent` at its place in the pile, shows it and appends it to `pile`.
GameObject& placeOnStack(World& world, const GameObject& prefab, GameObject* parent,
                         std::vector<Ref<GameObject>>& pile, const StackOffset& offset);
// Takes the newest object off `pile`, detached from its parent (it keeps its place in the world);
// null when the pile is empty. Objects destroyed meanwhile are dropped on the way.
GameObject* takeFromStack(std::vector<Ref<GameObject>>& pile);

}  // namespace tw
