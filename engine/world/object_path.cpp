// Paths that tell copies apart; see object_path.h.
#include "engine/world/object_path.h"

#include <charconv>
#include <cstdint>

#include "engine/world/world.h"

namespace tw {

namespace {

// Writes object paths that tell copies of one name apart, and reads them back. Going up,
// indexedPath adds each object's copy number to its name. Going down, findIndexed splits a path at
// its slashes, turns each piece into a Segment and follows the tree one level per piece. Paths
// without a number are left to World::find.
struct Segment {
  std::string_view name;
  std::int64_t copy = -1;  // -1: any object of that name
};

// "EggCustomer#3" -> {EggCustomer, 3}. A "#" not followed by digits alone is part of the name.
Segment parseSegment(std::string_view text) {
  // The last "#" counts, so "A#2#3" is copy 3 of the name "A#2".
  const auto hash = text.rfind('#');
  if (hash == std::string_view::npos || hash + 1 == text.size()) return {text};
  std::int64_t number = 0;
  const char* first = text.data() + hash + 1;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, number);
  // Digits too large for the integer fail here as well and stay part of the name. Copies are
  // numbered from 1, so "Egg#0" and "Egg#-2" are plain names too.
  if (error != std::errc() || end != last || number <= 0) return {text};
  return {text.substr(0, hash), number};
}

bool matches(const GameObject& o, const Segment& s) {
  return o.name() == s.name && (s.copy < 0 || o.copyNumber() == s.copy);
}

GameObject* findBelow(GameObject& from, std::string_view rest) {
  GameObject* current = &from;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const Segment s = parseSegment(rest.substr(0, slash));
    GameObject* next = nullptr;
    // The first match at a level is final: if the rest of the path is missing under it, later
    // siblings of the same name are not tried.
    for (std::size_t i = 0; i < current->childCount() && !next; ++i)
      if (matches(*current->child(i), s)) next = current->child(i);
    if (!next) return nullptr;
    current = next;
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  return current;
}

}  // namespace

std::string indexedPath(const GameObject& object) {
  std::string own = object.name();
  if (object.copyNumber() > 0) own += "#" + std::to_string(object.copyNumber());
  return object.parent() ? indexedPath(*object.parent()) + "/" + own : own;
}

GameObject* findIndexed(const World& world, std::string_view path) {
  // Plain paths mean exactly what they mean everywhere else.
  if (path.find('#') == std::string_view::npos) return world.find(path);
  const auto slash = path.find('/');
  const Segment head = parseSegment(path.substr(0, slash));
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (std::size_t i = 0; i < world.rootCount(); ++i) {
    GameObject& root = world.root(i);
    if (!matches(root, head)) continue;
    // A root that matches but lacks the rest of the path does not end the search; the next
    // matching root gets its turn.
    if (GameObject* found = findBelow(root, rest)) return found;
  }
  return nullptr;
}

}  // namespace tw
