// The service-business levels' autopilot: the level as seen (business_view.h), its errands
// (business_pilot.h) and its economy observer (business_observer.h), behind the level strategy.
// Depends on level_strategy.h and the business_* files beside it.
#pragma once

#include <cstdint>
#include <optional>

#include "autopilot/business/business_observer.h"
#include "autopilot/business/business_pilot.h"
#include "autopilot/business/business_view.h"
#include "autopilot/level_strategy.h"

namespace tw {

struct Persona;

class BusinessStrategy : public LevelStrategy {
 public:
  BusinessStrategy(const Persona& persona, std::uint64_t seed,
                   BusinessPilot::Priority priority = BusinessPilot::Priority::Cheapest)
      : pilot_(persona, seed, priority) {}

  // The business player and the character its stick moves.
  static bool findsPlayer(World& world);

  void beforeFrame(HudHands& hands) override;
  void afterFrame(World& world, double runSeconds) override;
  void report(World& world, double runSeconds, RunRecord& run) override;

 private:
  BusinessPilot pilot_;
  BusinessObserver observer_;
  std::optional<BusinessView> view_;
  bool observing_ = false;
};

// The levels whose staff do the work (the hospital, the fast-food place): the player manages,
// hiring staff first, then buying the cheapest upgrade or lock.
class StaffedBusinessStrategy : public BusinessStrategy {
 public:
  StaffedBusinessStrategy(const Persona& persona, std::uint64_t seed)
      : BusinessStrategy(persona, seed, BusinessPilot::Priority::HiresFirst) {}
};

}  // namespace tw
