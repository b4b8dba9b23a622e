// The egg farm's autopilot: the farm as seen (farm_view.h), its errands (farm_pilot.h, saving for
// farm_goals.h's goal) and its economy observer (farm_observer.h), behind the level strategy.
// Depends on level_strategy.h and the farm_* files beside it.
#pragma once

#include <cstdint>
#include <optional>

#include "autopilot/eggfarm/farm_observer.h"
#include "autopilot/eggfarm/farm_pilot.h"
#include "autopilot/eggfarm/farm_view.h"
#include "autopilot/level_strategy.h"

namespace tw {

struct Persona;

class EggFarmStrategy : public LevelStrategy {
 public:
  EggFarmStrategy(const Persona& persona, std::uint64_t seed) : pilot_(persona, seed) {}

  // The egg-farm player and the character its stick moves.
  static bool findsPlayer(World& world);

  void beforeFrame(HudHands& hands) override;
  void afterFrame(World& world, double runSeconds) override;
  void report(World& world, double runSeconds, RunRecord& run) override;

 private:
  // Eggs still in play at the end: carried, sliding, in boxes and on shelves, with customers.
  int eggsInTheFarm() const;
  // The run's purchases (panel clicks and unlocks) and the cash spent per kind.
  void recordPurchases(RunRecord& run) const;

  FarmPilot pilot_;
  FarmObserver observer_;
  std::optional<FarmView> view_;
  bool observing_ = false;
};

}  // namespace tw
