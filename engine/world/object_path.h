// Paths that tell copies apart. Copies of a template share its name, so "Shop/EggCustomer" names
// only the first of them; every copy therefore gets a number when it is made (World::instantiate),
// counted per name over the world's whole run: the third copy made of anything named
// "EggCustomer" is "EggCustomer#3" wherever it is moved to, until it is destroyed. Numbers are
// never reused and the names themselves are left alone, since save keys and content lookups are
// built from names.
//
//   "Shop/EggCustomer"      the first child named EggCustomer (copy or not), as World::find
//   "Shop/EggCustomer#3"    the child named EggCustomer that is the copy numbered 3
//
// Only the root of a copied subtree is numbered; its children keep plain names under it.
// Depends on engine/world (World, GameObject).
#pragma once

#include <string>
#include <string_view>

namespace tw {

class GameObject;
class World;

// Names from the scene root, each copy's name followed by "#" and its number.
std::string indexedPath(const GameObject& object);
// The object at a path that may hold "Name#N" segments; null when nothing is there.
GameObject* findIndexed(const World& world, std::string_view path);

}  // namespace tw
