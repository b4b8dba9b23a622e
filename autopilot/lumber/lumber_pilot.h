// A lumber yard's errands, played through the player's inputs alone. Carrying logs, it sells
// them at the exchange. With empty hands, in this order: it pays for a plot for sale it can
// afford, buys the cheapest thing on offer at a lock or an area panel once the cash will do (the
// business levels' pilot runs those errands), takes logs out of a store house that holds some,
// picks the logs of a felled tree, or fells a standing tree itself; otherwise it waits a second.
// Felling holds the stick off, so a walk that crosses a standing tree's cut spot waits for the
// cut and goes on.
// Deterministic for a seed, as the business pilot.
// Depends on business_pilot.h, lumber_view.h and engine/control (WalkDriver).
#pragma once

#include <cstdint>
#include <optional>

#include "autopilot/business/business_pilot.h"
#include "autopilot/lumber/lumber_view.h"
#include "autopilot/spot_walk.h"

namespace tw {

struct LumberPilotStats {
  int plotsBought = 0;
  int plotSpent = 0;
  int logsSold = 0;
  int logsTakenOut = 0;
  int treesFelled = 0;
  int errands = 0;
  int failedWalks = 0;
};

class LumberPilot {
 public:
  LumberPilot(const Persona& persona, std::uint64_t seed) : business_(persona, seed) {}

  void beforeFrame(LumberView& view, HudHands& hands);
  const LumberPilotStats& stats() const { return stats_; }
  const BusinessPilotStats& businessStats() const { return business_.stats(); }

 private:
  enum class Job { Sell, BuyPlot, TakeOut, Pick, Fell };
  enum class Phase { Choosing, Delegating, Walking, Working, Idling };

  struct Errand {
    Job job = Job::Sell;
    std::size_t index = 0;
    double arrivedAt = 0;
    double lastProgressAt = 0;
    int lastCount = 0;    // logs carried when last looked at
    int lastPrice = 0;    // a plot's remaining price when last looked at
    bool sawCut = false;  // the player was felling during this errand
  };

  void choose(LumberView& view);
  bool start(LumberView& view, Job job, std::size_t index, const Spot& spot, bool actsOnEntry);
  void walk(LumberView& view);
  // True when the errand is over.
  bool work(LumberView& view, double now);
  void idle(LumberView& view, double seconds);

  BusinessPilot business_;
  Phase phase_ = Phase::Choosing;
  Errand errand_;
  SpotWalk walk_;
  double idleUntil_ = 0;
  bool waitingOutCut_ = false;
  LumberPilotStats stats_;
};

}  // namespace tw
