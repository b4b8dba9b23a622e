// The store house: its slots, its count and the logs sent into it.
#include "game/lumber/store_house.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/store/pref_store.h"
#include "engine/tween/tweens.h"
#include "engine/world/world.h"
#include "game/business/player_controller.h"
#include "game/business/registry.h"
#include "game/kit/slot_stack.h"

namespace tw {

void StoreHouse::Awake() {
  // The area's reference is the store's own: carriers find the store through the area whichever
  // starts first.
  block = gameObject().getComponentInParent<Block>();
  if (block) block->storeHouse = this;
}

void StoreHouse::Start() {
  // Set before the load, because logCountKey is built from it.
  dataKey = block ? block->stationKey(gameObject().name()) : gameObject().name();
  SlotStack(world().prefs(), logCountKey(), &gameObject(), Slots(), logCount).load();
  UpdateCapacityUI();
}

// Level 2 gives 2 x 15 = 30, but with only 24 slots the result is 24.
int StoreHouse::Capacity() const {
  const int level = block ? block->GetUpgradeLevel(Block::kStoreHouseCapacity) : 1;
  const std::int64_t capacity = static_cast<std::int64_t>(level) * baseLog;
  return static_cast<int>(std::min<std::int64_t>(capacity, Slots()));
}

int StoreHouse::LogsOnTheirWay() const {
  // Pruned before counting, so that a log destroyed in flight does not go on holding a slot.
  registry::prune(incoming_);
  return static_cast<int>(incoming_.size());
}

bool StoreHouse::IsFull() const { return logCount + LogsOnTheirWay() >= Capacity(); }

glm::vec3 StoreHouse::GetLastPosition() const {
  // With 4 logs stored and 1 in flight the next index is 5, the sixth slot. With no slots the
  // minimum is -1, which selects the store's own position.
  const int next = std::min(logCount + LogsOnTheirWay(), Slots() - 1);
  if (next < 0) return gameObject().position();
  return gameObject().child(static_cast<std::size_t>(next))->position();
}

bool StoreHouse::AddToLast() {
  // Only stored logs are compared here: the landing log has already left incoming_, and others in
  // flight must not block it.
  if (logCount >= Capacity()) return false;
  SlotStack(world().prefs(), logCountKey(), &gameObject(), Slots(), logCount).push();
  addToPlayerTotal(1);
  UpdateCapacityUI();
  return true;
}

bool StoreHouse::RemoveLast() {
  if (!SlotStack(world().prefs(), logCountKey(), &gameObject(), Slots(), logCount).pop()) return false;
  addToPlayerTotal(-1);
  UpdateCapacityUI();
  return true;
}

void StoreHouse::addToPlayerTotal(int delta) const {
  PlayerController* player = PlayerController::instance;
  if (!player) return;
  const std::int64_t total = static_cast<std::int64_t>(player->objAmount) + delta;
  // The total cannot fall below 0 or pass the int range, whatever the saved value was.
  player->objAmount = static_cast<int>(std::clamp<std::int64_t>(total, 0, INT_MAX));
  world().prefs().setInt(PlayerController::kTotalObjKey, player->objAmount);
}

void StoreHouse::UpdateCapacityUI() {
  if (!uiMax) return;
  const bool full = logCount >= Capacity();
  if (uiMax->activeSelf() != full) uiMax->setActive(full);
}

bool StoreHouse::ReceiveLog(GameObject& log) {
  if (IsFull()) return false;
  // The slot is read before the log joins incoming_; the other way round the log would count
  // itself and aim one slot too far.
  const glm::vec3 slot = GetLastPosition();
  incoming_.push_back(&log);
  Ref<StoreHouse> self(this);
  Ref<GameObject> flying(&log);
  jump(log, slot, kLogJumpPower, 1, kLogJumpTime).onComplete([self, flying] {
    if (!flying) return;
    if (self) {
      // Removed before AddToLast, so the log is not counted both as in flight and as stored.
      registry::remove(self->incoming_, flying.get());
      self->AddToLast();
    }
    // The slot's own model now stands for the log, so the flying one goes, even when the store has
    // vanished meanwhile.
    flying->world().destroy(*flying);
  });
  return true;
}

int StoreHouse::upgradeLimit(std::string_view key) const {
  // Whole levels only: 40 slots / 15 gives 2. Other keys get 0.
  return key == Block::kStoreHouseCapacity ? std::max(1, Slots() / baseLog) : 0;
}

void StoreHouse::upgradeRaised(std::string_view key) {
  // A higher capacity can end the full state without any log moving, so the marker is refreshed
  // here.
  if (key == Block::kStoreHouseCapacity) UpdateCapacityUI();
}

void StoreHouse::checkContent(std::vector<std::string>& problems) const {
  if (Slots() < baseLog)
    problems.push_back("StoreHouse has " + std::to_string(Slots()) + " log slots, fewer than the " +
                       std::to_string(baseLog) + " of its first level");
  if (!aiTarget) problems.push_back("StoreHouse has no aiTarget");
  if (!gameObject().getComponentInParent<Block>()) problems.push_back("StoreHouse stands in no area");
}

}  // namespace tw
