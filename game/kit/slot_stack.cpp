// The saved slot stack: loading a stored count into range, and showing it in the slots.
#include "game/kit/slot_stack.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/platform/log.h"
#include "engine/store/pref_store.h"
#include "engine/world/game_object.h"

namespace tw {

// Keeps a count, its stored value and a row of visible slots in step. load brings the stored count
// into range and sets the whole row; push and pop then touch one slot at most, change the count
// and store it. The count and the store are held by reference, so both must outlive the view.
SlotStack::SlotStack(PrefStore& prefs, std::string countKey, GameObject* slotHolder, int slots, int& count,
                     Overflow overflow)
    : prefs_(prefs),
      countKey_(std::move(countKey)),
      slotHolder_(slotHolder),
      slots_(std::max(0, slots)),
      count_(count),
      overflow_(overflow) {}

void SlotStack::load() {
  const std::int64_t stored = prefs_.getInt(countKey_, 0);
  const std::int64_t most = overflow_ == Overflow::Counted ? INT_MAX : slots_;
  count_ = static_cast<int>(std::clamp<std::int64_t>(stored, 0, most));
  if (count_ != stored) {
    const std::string why = stored < 0 ? "a negative count"
                            : overflow_ == Overflow::Counted
                                ? "more than a count can be"
                                : "more than its " + std::to_string(slots_) + " slots";
    // Only the count in memory is corrected here; the store is written at the next push or pop.
    logWarning(countKey_ + " holds " + std::to_string(stored) + ", " + why + "; read as " +
               std::to_string(count_));
  }
  const int shown = std::min(count_, slots_);
  for (int i = 0; i < slots_; ++i)
    if (GameObject* s = slot(i)) s->setActive(i < shown);
}

bool SlotStack::push(const std::function<void(GameObject&)>& show) {
  if (count_ >= slots_ && overflow_ == Overflow::Refused) return false;
  if (count_ < slots_)
    if (GameObject* s = slot(count_)) show(*s);
  ++count_;
  store();
  return true;
}

bool SlotStack::push() {
  return push([](GameObject& s) { s.setActive(true); });
}

bool SlotStack::pop() {
  if (count_ <= 0) return false;
  // With 10 slots, a count of 12 drops to 11 and hides nothing, while a count of 10 hides slot 9.
  if (count_ <= slots_)
    if (GameObject* s = slot(count_ - 1)) s->setActive(false);
  --count_;
  store();
  return true;
}

GameObject* SlotStack::topOf(const GameObject* slotHolder, int slots, int count) {
  if (count <= 0) return nullptr;
  // A count of 12 over 10 slots gives index 9; with no slots the index is -1, which slotOf answers
  // with null.
  return slotOf(slotHolder, slots, std::min(slots, count) - 1);
}

GameObject* SlotStack::slotOf(const GameObject* slotHolder, int slots, int index) {
  // A holder with fewer children than slots yields null for the rest, and callers here skip those.
  if (!slotHolder || index < 0 || index >= slots || index >= static_cast<int>(slotHolder->childCount()))
    return nullptr;
  return slotHolder->child(static_cast<std::size_t>(index));
}

void SlotStack::store() { prefs_.setInt(countKey_, count_); }

}  // namespace tw
