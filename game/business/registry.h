// The few things everyone does with an area's registries (free seats, free officers, waiting
// customers...): take a random free station, put one back at the end, take one off, count them.
// A registry may hold references to stations that have gone since (an area's content unloaded);
// those are dropped on the way and never handed out.
// Depends on engine_world (Ref, Random).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/platform/random.h"
#include "engine/world/lifetime.h"

namespace tw::registry {

template <class T>
void prune(std::vector<Ref<T>>& list) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

template <class T>
std::size_t count(std::vector<Ref<T>>& list) {
  prune(list);
  return list.size();
}

template <class T>
bool contains(const std::vector<Ref<T>>& list, const T* item) {
  return std::any_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.get() == item; });
}

// A random live entry, left in the list; null when there is none.
template <class T>
T* pickRandom(std::vector<Ref<T>>& list, Random& random) {
  prune(list);
  if (list.empty()) return nullptr;
  return list[static_cast<std::size_t>(random.fromTo(0, static_cast<int>(list.size()) - 1))].get();
}

template <class T>
void remove(std::vector<Ref<T>>& list, const T* item) {
  std::erase_if(list, [&](const Ref<T>& r) { return r.get() == item || !r; });
}

// Puts `item` at the end. A station already listed is not listed twice: two customers would be
// sent to it.
template <class T>
void append(std::vector<Ref<T>>& list, const Ref<T>& item) {
  if (!item || contains(list, item.get())) return;
  list.push_back(item);
}

// Takes a random live entry off the list; null when there is none.
template <class T>
T* takeRandom(std::vector<Ref<T>>& list, Random& random) {
  T* item = pickRandom(list, random);
  if (item) remove(list, item);
  return item;
}

}  // namespace tw::registry
