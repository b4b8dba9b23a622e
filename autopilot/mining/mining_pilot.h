// The coin mine's errands, played through the player's inputs alone: it reads what it likes and
// acts only by tapping, holding the stick (WalkDriver) and clicking buttons that are shown and on
// top.
//
// In order of need: carried servers go into a rack with room and carried documents to the
// officer; then a station to buy (the manufacture, then the racks), and servers to keep the racks
// full, as long as the cash will do; when a purchase needs more cash than there is and the coins
// would cover it, the coins are sold at the bank (Max, then Sell). Otherwise coins are collected
// at the racks, bundles at the officer, and documents picked at the producing desk. The persona
// sets its habits. Deterministic for a seed: its own random source, game time only.
// Depends on engine/control (WalkDriver), mining_view.h and autopilot_hud.h.
#pragma once

#include <cstdint>
#include <optional>

#include "autopilot/autopilot_persona.h"
#include "autopilot/spot_walk.h"
#include "engine/platform/random.h"

namespace tw {

class HudHands;
class MiningView;
class Spot;

// What the autopilot did that the game's state does not show afterwards.
struct MiningPilotStats {
  int errands = 0;
  int failedWalks = 0;
  int coinSales = 0;
  int cashFromCoins = 0;  // what the bank paid
};

class MiningPilot {
 public:
  MiningPilot(const Persona& persona, std::uint64_t seed);

  void beforeFrame(MiningView& view, HudHands& hands);
  const MiningPilotStats& stats() const { return stats_; }

  enum class Job { Pay, BuyServers, Install, CollectCoins, Deliver, CollectBundles, PickDocuments, Sell };

 private:
  enum class Phase { BeforeTap, Choosing, Walking, Working, Idling };

  struct Errand {
    Job job = Job::Pay;
    std::size_t index = 0;
    double arrivedAt = 0;
    double lastProgressAt = 0;
    double progress = -1;  // the figure the errand moves, as last seen
    int want = 0;          // servers to buy
  };

  void tapToStart(MiningView& view, HudHands& hands);
  void choose(MiningView& view);
  // The purchase the cash is wanted for next and its price; none when nothing is for sale.
  std::optional<int> nextPrice(MiningView& view) const;
  bool start(MiningView& view, Job job, std::size_t index, const Spot& spot);
  void walk(MiningView& view);
  void work(MiningView& view, HudHands& hands);
  void finishErrand(MiningView& view);
  void idle(MiningView& view, double seconds);
  // Whether `figure` moved since the last look; keeps the time of the last move.
  bool moved(double figure, double now);

  bool pay(MiningView& view, double now);
  bool buyServers(MiningView& view, double now);
  bool atRack(MiningView& view, double now);
  bool atOfficer(MiningView& view, double now);
  bool pick(MiningView& view, double now);
  bool sell(MiningView& view, HudHands& hands, double now);

  // Room left in the unlocked racks beyond the servers carried.
  int rackRoom(MiningView& view) const;

  Persona persona_;
  Random random_;
  Phase phase_ = Phase::BeforeTap;
  Errand errand_;
  SpotWalk walk_;
  double idleUntil_ = 0;
  double lastTapAt_ = -1;
  double lastClickAt_ = -1;
  MiningPilotStats stats_;
};

}  // namespace tw
