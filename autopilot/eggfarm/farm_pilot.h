// The egg farm's errands: plays the farm through the player's inputs alone. It reads whatever it
// likes (counts, prices, which panels are shown) to decide, and acts only by tapping, holding
// the stick (WalkDriver) and clicking buttons that are shown and on top; it never writes a game
// field, so whatever it reaches a player could reach.
//
// It runs errands one after another: pick eggs out of a box, unload them onto a shelf, collect
// a cash pile, pay into a lock, buy a chicken's steps or its revival at its panel, and buys
// carrying capacity from the HUD. What it saves for is the cheapest thing on offer
// (farm_goals.h); the persona sets its habits. Deterministic for a seed: its own random
// source, game time only.
// Depends on engine/control (WalkDriver), engine/device (the simulated video), farm_view.h,
// farm_goals.h, autopilot_hud.h and the egg-farm panels.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "autopilot/autopilot_persona.h"
#include "autopilot/eggfarm/farm_goals.h"
#include "engine/control/walk_driver.h"
#include "engine/platform/random.h"

namespace tw {

class Spot;

class FarmView;
class HudHands;
class World;

// A purchase made at a panel: when (run seconds, the clock a video does not stop), what and
// for which chicken (an index into FarmView::chickens; 0 for capacity), and what it took.
struct PanelPurchase {
  double seconds = 0;
  PurchaseKind kind = PurchaseKind::Capacity;
  std::size_t chicken = 0;
  int price = 0;
};

// What the autopilot did that the game's state does not show afterwards.
struct FarmPilotStats {
  int panelSpent = 0;  // cash paid at panels (capacity, chicken steps, revivals); locks are watched
  int capacityBought = 0;
  int levelSteps = 0;
  int speedSteps = 0;
  int revivalsBought = 0;
  int videosWatched = 0;  // free offers taken whose video was shown
  int freeRewards = 0;    // free offers that granted their reward
  int errands = 0;
  int failedWalks = 0;
  std::vector<PanelPurchase> purchases;
  // Since when the goal list has been empty (nothing left to buy); none while it is not.
  std::optional<double> nothingLeftSince;
};

class FarmPilot {
 public:
  FarmPilot(const Persona& persona, std::uint64_t seed);

  // Looks at the game and moves the stick or the thumb for the coming frame; call once before
  // every world step, from the first frame after the scene has started.
  void beforeFrame(FarmView& view, HudHands& hands);
  const FarmPilotStats& stats() const { return stats_; }
  const Persona& persona() const { return persona_; }

 private:
  enum class Phase { BeforeTap, Choosing, Walking, Working, Watching, Idling };
  enum class Job { PickEggs, WaitForEggs, Deliver, Collect, Pay, Upgrade, Revive };

  struct Errand {
    Job job = Job::WaitForEggs;
    std::size_t index = 0;             // into the view's list for the job
    std::optional<glm::vec3> stepOff;  // walked to first, to leave a spot before entering it again
    glm::vec3 target{0.0f};
    double arrivedAt = 0;
    double until = 0;  // WaitForEggs: when to look around again
    int lastPrice = 0;
    double lastProgressAt = 0;
  };

  void tapToStart(FarmView& view, HudHands& hands);
  void choose(FarmView& view, HudHands& hands);
  bool startEarning(FarmView& view, std::optional<Purchase> goal);
  bool startPurchase(FarmView& view, const Purchase& goal);
  bool start(FarmView& view, Job job, std::size_t index, bool mustEnter);
  static const Spot* spotOf(FarmView& view, Job job, std::size_t index);
  void walk(FarmView& view);
  void work(FarmView& view, HudHands& hands);
  void watch(FarmView& view);
  void finishErrand(FarmView& view);
  void idle(FarmView& view, double seconds);

  // Each returns true when the errand is over.
  bool pickEggs(FarmView& view, double now);
  bool deliver(FarmView& view, double now);
  bool collect(FarmView& view, double now);
  bool pay(FarmView& view, double now);
  bool upgrade(FarmView& view, HudHands& hands, double now);
  bool revive(FarmView& view, HudHands& hands, double now);

  bool capacityOnOffer(FarmView& view) const;
  bool buyCapacity(FarmView& view, HudHands& hands);
  // Clicks `button` and books the cash it took as a purchase of `kind`; true when it bought
  // something.
  bool clickToBuy(FarmView& view, HudHands& hands, GameObject* button, PurchaseKind kind,
                  std::size_t chicken);
  void closePanel(HudHands& hands, GameObject* panel);
  // Clicks the welcome-back ledger's close button while it is shown; true when it did.
  bool closeLedger(FarmView& view, HudHands& hands);
  bool startVideo(FarmView& view, HudHands& hands, GameObject* freeButton);

  Persona persona_;
  Random random_;
  Phase phase_ = Phase::BeforeTap;
  Errand errand_;
  WalkDriver walk_;
  double idleUntil_ = 0;
  double lastTapAt_ = -1;
  double lastClickAt_ = -1;
  double capacityBlockedUntil_ = 0;  // a click on the capacity button that did not land
  // The free offer being watched: when it was asked for (unscaled seconds), whether its video
  // has been seen on screen, and the chicken's state before it, to tell a granted reward.
  double videoAskedAt_ = 0;
  bool videoSeen_ = false;
  int rewardMark_ = 0;
  bool freeTried_ = false;
  FarmPilotStats stats_;
};

}  // namespace tw
