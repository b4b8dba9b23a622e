// The coin mine's autopilot: the room as seen (mining_view.h) and its errands (mining_pilot.h)
// behind the level strategy, with a small economy watch: the cash earned and spent, the coins
// mined and sold, when each station was bought, and a row per game minute.
// Depends on level_strategy.h and the mining_* files beside it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "autopilot/level_strategy.h"
#include "autopilot/mining/mining_pilot.h"
#include "autopilot/mining/mining_view.h"
#include "autopilot/run_record.h"

namespace tw {

struct Persona;

class MiningStrategy : public LevelStrategy {
 public:
  MiningStrategy(const Persona& persona, std::uint64_t seed) : pilot_(persona, seed) {}

  // A business player in a room with a rack or a manufacture.
  static bool findsPlayer(World& world);

  void beforeFrame(HudHands& hands) override;
  void afterFrame(World& world, double runSeconds) override;
  void report(World& world, double runSeconds, RunRecord& run) override;

 private:
  void begin();
  int runningServers() const;
  void observe(double runSeconds);
  MinuteRow row() const;

  MiningPilot pilot_;
  std::optional<MiningView> view_;
  bool observing_ = false;
  int lastCash_ = 0;
  int minCash_ = 0;
  int cashEarned_ = 0;
  int cashSpent_ = 0;
  std::int64_t lastCoins_ = 0;  // micro-coins
  std::int64_t coinsMined_ = 0;
  std::int64_t coinsSold_ = 0;
  int lastRunning_ = 0;  // servers switched on in all racks
  int serversInstalled_ = 0;
  int lastCarriedServers_ = 0;
  int serversBought_ = 0;  // servers only come from the manufacture's output, at its price
  std::vector<UnlockTime> unlocks_;
  std::vector<MinuteRow> rows_;
  int nextRow_ = 0;
};

}  // namespace tw
