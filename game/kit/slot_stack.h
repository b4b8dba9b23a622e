// The saved slot stack: a count kept in the preference store under an object's value key
// ("Farm_Box1_count"), shown by the first `count` of a fixed row of slots (the children of one
// holder, in filling order); the top is the last shown slot. Egg boxes, shelves and cash piles
// are such stacks, and so are the later store houses, racks and coin piles.
//
// A stored count outside what the stack can hold (a save edited by hand, or content given fewer
// slots since) is brought into range when loaded, with a developer log line naming the key, the
// stored value and the value used. What the stack can hold depends on what it counts: boxes and
// shelves hold no more than they show, while a cash pile counts the bills beyond its slots, so
// only a negative count is wrong there.
//
// The count itself stays a field of the component (`count`, reflected, read directly by the
// players and customers); a SlotStack is a short-lived view over it, built for each operation.
// Depends on engine_core (the preference store and the developer log).
#pragma once

#include <functional>
#include <string>

namespace tw {

class GameObject;
class PrefStore;

class SlotStack {
 public:
  // Whether adding to a stack whose slots are all shown is refused or still counted.
  enum class Overflow { Refused, Counted };

  SlotStack(PrefStore& prefs, std::string countKey, GameObject* slotHolder, int slots, int& count,
            Overflow overflow = Overflow::Refused);

  // Reads the stored count (missing: 0), brings it into range and shows the first `count`
  // slots, hiding the others.
  void load();
  // One more: `show` is handed the slot that now shows the top (none when the count runs past
  // the slots), then the count is stored. False, with nothing changed, when a Refused stack is
  // full.
  bool push(const std::function<void(GameObject&)>& show);
  bool push();
  // One fewer: the top slot is hidden (a count above the slots keeps them all shown until it
  // is back within them) and the count stored. False when empty.
  bool pop();
  // The top shown slot; null when the stack is empty.
  GameObject* top() const { return topOf(slotHolder_, slots_, count_); }
  GameObject* slot(int index) const { return slotOf(slotHolder_, slots_, index); }

  // The same two for a component's const readers, which cannot build a view over their count.
  static GameObject* topOf(const GameObject* slotHolder, int slots, int count);
  static GameObject* slotOf(const GameObject* slotHolder, int slots, int index);

 private:
  void store();

  PrefStore& prefs_;
  std::string countKey_;
  GameObject* slotHolder_;
  int slots_;
  int& count_;
  Overflow overflow_;
};

}  // namespace tw
