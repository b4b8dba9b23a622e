// What one autopilot run leaves for its report: the timeline, minute by minute, the time each
// lock took to unlock, and the figures its level's strategy gives. The timeline's columns are
// those the egg farm fills; a level without eggs or chickens leaves their columns at 0.
// Depends on the JSON type of engine/reflect.
#pragma once

#include <cstdint>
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
  std::string lock;               // object path
  int price = 0;                  // still to pay when the run began
  std::optional<double> seconds;  // run seconds at which it was unlocked
  bool unlockedBefore = false;    // it was unlocked when the run began (a saved game)
};

struct RunRecord {
  std::string level;
  std::string persona;
  std::uint64_t seed = 0;
  double fps = 0;
  double gameSeconds = 0;
  std::vector<MinuteRow> timeline;
  std::vector<UnlockTime> unlocks;
  // Name -> number, or null when the run has none (no unlock yet: no time to the first one).
  Json figures = Json::object();
};

}  // namespace tw
