// The lumber yard's autopilot: the yard as seen (lumber_view.h), its errands (lumber_pilot.h)
// and the business levels' economy observer, behind the level strategy.
// Depends on level_strategy.h, the business observer and the lumber_* files beside it.
#pragma once

#include <cstdint>
#include <optional>

#include "autopilot/business/business_observer.h"
#include "autopilot/level_strategy.h"
#include "autopilot/lumber/lumber_pilot.h"
#include "autopilot/lumber/lumber_view.h"

namespace tw {

struct Persona;

class LumberStrategy : public LevelStrategy {
 public:
  LumberStrategy(const Persona& persona, std::uint64_t seed) : pilot_(persona, seed) {}

  // The business player in a level with a store house.
  static bool findsPlayer(World& world);

  void beforeFrame(HudHands& hands) override;
  void afterFrame(World& world, double runSeconds) override;
  void report(World& world, double runSeconds, RunRecord& run) override;

 private:
  int spent() const { return pilot_.businessStats().panelSpent + pilot_.stats().plotSpent; }

  LumberPilot pilot_;
  BusinessObserver observer_;
  std::optional<LumberView> view_;
  bool observing_ = false;
};

}  // namespace tw
