// The airport's autopilot: the level as seen (airport_view.h), its errands (airport_pilot.h),
// the business levels' economy observer and the airport's own (airport_observer.h), behind the
// level strategy.
// Depends on level_strategy.h, the business observer and the airport_* files beside it.
#pragma once

#include <cstdint>
#include <optional>

#include "autopilot/airport/airport_observer.h"
#include "autopilot/airport/airport_pilot.h"
#include "autopilot/airport/airport_view.h"
#include "autopilot/business/business_observer.h"
#include "autopilot/level_strategy.h"

namespace tw {

struct Persona;

class AirportStrategy : public LevelStrategy {
 public:
  AirportStrategy(const Persona& persona, std::uint64_t seed) : pilot_(persona, seed) {}

  // The business player in a level with an immigration desk.
  static bool findsPlayer(World& world);

  void beforeFrame(HudHands& hands) override;
  void afterFrame(World& world, double runSeconds) override;
  void report(World& world, double runSeconds, RunRecord& run) override;

 private:
  AirportPilot pilot_;
  BusinessObserver observer_;
  AirportObserver airport_;
  std::optional<AirportView> view_;
  bool observing_ = false;
};

}  // namespace tw
