// A lumber yard's store house: a stack of log slots that carriers unload their logs into and
// from which logs can be taken out again. It counts and saves the stored logs, keeps the business
// player's stored-object total ("TotalObj") up to date and shows its full marker while full.
//
// Capacity is 15 logs per level of the area's "StoreHouseCapacity", and never more than the
// slots the content has: the store is full at the smaller of the two, and the area sells no
// capacity level past what the slots hold. A log on its way in holds its slot from the moment it
// is sent, so two carriers unloading at once never aim at the same slot nor past the last one.
//
// Keys: K + "_logCount" (K is the area's name, a space and the store house's name), "TotalObj".
// Content: the store house object's own children are the log slots in stacking order, all of
// them log models (the volume "StoreTrigger", tagged "Trigger", and the marker `uiMax` stand
// beside it inside the area); `aiTarget`, where a lumberjack unloads. The area's `storeHouse`
// is set by the store house when it starts.
// Depends on the business areas (block.h), the business player and the kit's SlotStack.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"
#include "game/business/area_upgrade_watcher.h"
#include "game/business/block.h"

namespace tw {

class StoreHouse : public Component, public AreaUpgradeWatcher {
  TW_COMPONENT(StoreHouse)
 public:
  static constexpr std::string_view kLogCountSuffix = "_logCount";
  static constexpr int baseLog = 15;
  static constexpr float kLogJumpPower = 0.5f;
  static constexpr float kLogJumpTime = 0.1f;

  std::string dataKey;
  Ref<GameObject> aiTarget;
  Ref<GameObject> uiMax;
  int logCount = 0;
  Ref<Block> block;

  void Awake() override;
  void Start() override;

  // Logs the store can hold now: 15 x its level, at most its slots.
  int Capacity() const;
  int Slots() const { return static_cast<int>(gameObject().childCount()); }
  // Full when the stored logs and those on their way in fill the capacity.
  bool IsFull() const;
  bool IsEmpty() const { return logCount <= 0; }
  // Where the next log sent in will land: the first slot neither filled nor held by a log on
  // its way; the last slot (or the store itself) when there is none.
  glm::vec3 GetLastPosition() const;
  // Stores one log: shows its slot, counts and saves it. False, with nothing changed, when the
  // stored logs already fill the capacity.
  bool AddToLast();
  // Takes the last stored log out. False when the store is empty.
  bool RemoveLast();
  void UpdateCapacityUI();

  // Sends a carried `log` in: it holds the next free slot, jumps there and is stored when it
  // lands, then destroyed. False, with the log left alone, when the store is full.
  bool ReceiveLog(GameObject& log);
  int LogsOnTheirWay() const;

  std::string logCountKey() const { return dataKey + std::string(kLogCountSuffix); }

  int upgradeLimit(std::string_view key) const override;
  void upgradeRaised(std::string_view key) override;
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("dataKey", &StoreHouse::dataKey)
        .field("aiTarget", &StoreHouse::aiTarget)
        .field("uiMax", &StoreHouse::uiMax)
        .field("logCount", &StoreHouse::logCount)
        .method("UpdateCapacityUI", &StoreHouse::UpdateCapacityUI);
  }

 private:
  void addToPlayerTotal(int delta) const;
  mutable std::vector<Ref<GameObject>> incoming_;  // logs sent in that have not landed yet
};

}  // namespace tw
