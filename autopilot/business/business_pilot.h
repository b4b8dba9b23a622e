// A service-business level's errands, played through the player's inputs alone: it reads what
// it likes (prices, staff counts, which panels are shown) and acts only by tapping, holding the
// stick (WalkDriver) and clicking buttons that are shown and on top.
//
// The business pays the player directly, so the errands are few: collect a cash pile when one
// holds bills, else save for the cheapest thing on offer (a lock, a hire or an upgrade at an
// area's panel) and buy it once the cash will do: pay into the lock, or stand on the area's
// upgrade spot until its panel opens and click the row. The persona sets its habits.
// Deterministic for a seed: its own random source, game time only.
// Depends on engine/control (WalkDriver), business_view.h, autopilot_hud.h and the area panel.
#pragma once

#include <cstdint>
#include <optional>

#include "autopilot/autopilot_persona.h"
#include "engine/control/walk_driver.h"
#include "engine/platform/random.h"

namespace tw {

class BusinessView;
class HudHands;
class Spot;

// What the autopilot did that the game's state does not show afterwards.
struct BusinessPilotStats {
  int panelSpent = 0;  // cash paid at panels (hires, upgrades); locks are watched
  int staffHired = 0;
  int upgradesBought = 0;
  int errands = 0;
  int failedWalks = 0;
};

class BusinessPilot {
 public:
  // What is bought first: the cheapest thing on offer, or, in a level whose staff do the work,
  // staff while any can be hired, then the cheapest upgrade or lock.
  enum class Priority { Cheapest, HiresFirst };

  BusinessPilot(const Persona& persona, std::uint64_t seed, Priority priority = Priority::Cheapest);

  // Looks at the game and moves the stick or the thumb for the coming frame; call once before
  // every world step, from the first frame after the scene has started.
  void beforeFrame(BusinessView& view, HudHands& hands);
  const BusinessPilotStats& stats() const { return stats_; }
  // Whether the first tap is behind it, and whether an errand of its own is under way; a level's
  // pilot that runs errands of its own hands over between them.
  bool tapped() const { return phase_ != Phase::BeforeTap; }
  bool busy() const { return phase_ == Phase::Walking || phase_ == Phase::Working; }
  // Ends a pause, so that the next frame chooses again.
  void chooseNow() {
    if (phase_ == Phase::Idling) phase_ = Phase::Choosing;
  }

  enum class Job { Collect, Pay, Hire, Upgrade };
  // Something to buy: a lock (index into the view's locks) or a panel row (index into its
  // panel spots; `row` is the upgrade row's position among the panel's rows).
  struct Offer {
    Job job = Job::Pay;
    std::size_t index = 0;
    std::size_t row = 0;
    int price = 0;
  };
  // The first offer by `priority` that a walk can reach; nullopt when nothing is for sale.
  static std::optional<Offer> cheapestOffer(BusinessView& view, Priority priority = Priority::Cheapest);

 private:
  enum class Phase { BeforeTap, Choosing, Walking, Working, Idling };

  struct Errand {
    Offer offer;
    std::optional<glm::vec3> stepOff;  // walked to first, to leave a spot before entering it again
    glm::vec3 target{0.0f};
    double arrivedAt = 0;
    int lastPrice = 0;
    double lastProgressAt = 0;
  };

  void tapToStart(BusinessView& view, HudHands& hands);
  void choose(BusinessView& view);
  bool start(BusinessView& view, const Offer& offer, const Spot& spot);
  void walk(BusinessView& view);
  void work(BusinessView& view, HudHands& hands);
  void finishErrand(BusinessView& view);
  void idle(BusinessView& view, double seconds);

  // Each returns true when the errand is over.
  bool collect(BusinessView& view, double now);
  bool pay(BusinessView& view, double now);
  bool buyAtPanel(BusinessView& view, HudHands& hands, double now);
  bool clickRow(BusinessView& view, HudHands& hands, const Offer& offer, double now);

  Persona persona_;
  Priority priority_;
  Random random_;
  Phase phase_ = Phase::BeforeTap;
  Errand errand_;
  WalkDriver walk_;
  double idleUntil_ = 0;
  double lastTapAt_ = -1;
  double lastClickAt_ = -1;
  BusinessPilotStats stats_;
};

}  // namespace tw
