// The airport's errands, played through the player's inputs alone. It follows the alert sign:
// while the sign shows the hotel, it walks onto the nearest room's cleaning spot that waits and
// stands there until the room is clean. Otherwise it manages (the business pilot runs those
// errands): cash piles, then the cheapest lock (another hotel room only while no room stands
// free), then staff, then upgrades, with the hires of the area the sign pictures (the
// restaurant, the ticket counter) before anything else while the cash pays one; the player
// cannot serve at a table or a counter itself. With nothing to buy, it resolves a security case a desk holds
// by standing at the desk's staff side until the passport is handed over; else it looks again a moment later.
// Deterministic for a seed, as the business pilot.
// Depends on business_pilot.h, airport_view.h and spot_walk.h.
#pragma once

#include <cstdint>
#include <optional>

#include "autopilot/airport/airport_view.h"
#include "autopilot/autopilot_persona.h"
#include "autopilot/business/business_pilot.h"
#include "autopilot/spot_walk.h"
#include "engine/platform/random.h"

namespace tw {

struct AirportPilotStats {
  int roomsCleaned = 0;   // rooms that came clean while the player stood in them
  int casesResolved = 0;  // security cases the player resolved at a desk
  int errands = 0;
  int failedWalks = 0;
};

class AirportPilot {
 public:
  // The areas for sale bring the player's own work (the food court's fed travellers take the
  // hotel rooms): they come before staff.
  static constexpr BusinessPilot::Priority kPriority = BusinessPilot::Priority::LocksFirst;

  AirportPilot(const Persona& persona, std::uint64_t seed)
      // A source of its own beside the business pilot's: the game's random numbers stay the game's.
      : persona_(persona), random_(seed ^ 0x616972706f7274ULL), business_(persona, seed, kPriority) {}

  // What comes next, as the level stands: a room to clean, the business pilot's errands, a
  // case to resolve, or nothing.
  enum class Job { Clean, Manage, Resolve, Wait };
  struct Choice {
    Job job = Job::Wait;
    std::size_t index = 0;  // into the view's cleaning stations or desks
  };
  static Choice next(AirportView& view);

  void beforeFrame(AirportView& view, HudHands& hands);
  const AirportPilotStats& stats() const { return stats_; }
  const BusinessPilotStats& businessStats() const { return business_.stats(); }

 private:
  enum class Phase { Choosing, Delegating, Walking, Working, Idling };

  void choose(AirportView& view);
  bool start(AirportView& view, const Choice& choice, const Spot& spot);
  void walk(AirportView& view);
  // True when the errand is over.
  bool work(AirportView& view, double now);

  // The persona's stand after each errand of its own; the business pilot keeps its own.
  void finishErrand(double now);

  Persona persona_;
  Random random_;
  BusinessPilot business_;
  Phase phase_ = Phase::Choosing;
  Choice errand_;
  double arrivedAt_ = 0;
  double lastProgressAt_ = 0;
  SpotWalk walk_;
  double idleUntil_ = 0;
  AirportPilotStats stats_;
};

}  // namespace tw
