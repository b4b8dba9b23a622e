// What one autopilot run leaves for its report: the timeline, minute by minute, the time each
// lock took to unlock, and the figures its level's strategy gives. The timeline's columns are
// those the egg farm fills; a level without eggs or chickens leaves their columns at 0.
// Depends on the JSON type of engine/reflect.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/world/type_info.h"

namespace tw {

// The state at the end of one game minute (minute 0: the first frame).
struct MinuteRow {
  int minute = 0;
  int cash = 0;
  int cashInPiles = 0;  // bills lying in the cash piles, not collected yet
  int eggsLaid = 0;
  int eggsSold = 0;
  int customersServed = 0;
  int customersUnpaid = 0;  // left with eggs without paying (a pay point the way out misses)
  int livingChickens = 0;
  int locksUnlocked = 0;
  int cashEarned = 0;  // collected from the piles since the run began
  int cashSpent = 0;   // paid into locks and at panels since the run began
  int capacity = 0;
};

struct UnlockTime {
  std::string lock;               // object path: the same lock in every run of a batch
  int price = 0;                  // still to pay when the run began
  std::optional<double> seconds;  // run seconds at which it was unlocked
  bool unlockedBefore = false;    // it was unlocked when the run began (a saved game)
  std::string name;               // as the player reads it on the lock's sign and its area's
  bool area = false;              // it opens a new area (one with its own cash pile)
};

// One thing bought: a lock paid off or a step clicked at a panel, with the run seconds at which it
// was bought. `kind` is one of kPurchaseKinds.
struct PurchaseMark {
  double seconds = 0;
  std::string kind;
  std::string name;  // what it bought, as the player reads it
  int price = 0;
};

// Every kind of purchase the report sums up, in its order; "lock" and "area" change the farm.
inline constexpr const char* kPurchaseKinds[] = {"lock", "area", "level", "speed", "capacity", "revival"};

struct RunRecord {
  std::string level;
  std::string persona;
  std::uint64_t seed = 0;
  double fps = 0;
  double gameSeconds = 0;
  std::vector<MinuteRow> timeline;
  std::vector<UnlockTime> unlocks;
  std::vector<PurchaseMark> purchases;  // in the order bought
  // Cash spent per purchase kind, part payments into locks included: sums to the cash spent.
  std::map<std::string, int> spentByKind;
  // From when on the level had nothing left to buy, to the end of the run; none while it had.
  std::optional<double> nothingLeftSince;
  // Name -> number, or null when the run has none (no unlock yet: no time to the first one).
  Json figures = Json::object();
};

}  // namespace tw
