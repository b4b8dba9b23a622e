// A service-business level's errands, played through the player's inputs alone: it reads what
// it likes (prices, staff counts, which panels are shown) and acts only by tapping, holding the
// stick (WalkDriver) and clicking buttons that are shown and on top.
//
// The business pays the player directly, so the errands are few: collect a cash pile when one
// holds bills, else buy the cheapest thing on offer (a lock, a hire or an upgrade at an area's
// panel) once the cash will do: pay into the lock, or stand on the area's upgrade spot until its
// panel opens and click the row. Otherwise it serves the salon's basin or chair whose customer
// has waited longest: stands on its spot until the shop opens, buys the cheapest choice it can
// afford and holds the mini-game's control until the station closes. The persona sets its
// habits.
// Deterministic for a seed: its own random source, game time only.
// Depends on engine/control (WalkDriver), business_view.h, autopilot_hud.h, the area panel and
// the salon's spots, shops and mini-games.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "autopilot/autopilot_persona.h"
#include "autopilot/spot_walk.h"
#include "engine/platform/random.h"
#include "engine/world/lifetime.h"

namespace tw {

class Block;
class BusinessView;
class HudHands;
class GameObject;
class ObjectLock;
class Spot;
class UiButton;

// What the autopilot did that the game's state does not show afterwards.
struct BusinessPilotStats {
  int panelSpent = 0;  // cash paid at panels (hires, upgrades); locks are watched
  int staffHired = 0;
  int upgradesBought = 0;
  int errands = 0;
  int failedWalks = 0;
  int miniGamesPlayed = 0;  // mini-games held to their end
  int miniGameSpent = 0;    // cash paid in the salon's shops
};

class BusinessPilot {
 public:
  // What is bought first: the cheapest thing on offer; or, in a level whose staff do the work,
  // staff while any can be hired, then the cheapest upgrade or lock; or, in a level whose areas
  // for sale bring the player's own work, the cheapest lock, then staff, then upgrades.
  enum class Priority { Cheapest, HiresFirst, LocksFirst };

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
  // The area whose hires come first while the cash pays one (a level's pilot points at the part
  // of the level that is busiest); none: the priority alone decides.
  void preferHiresIn(Block* area);
  // Locks not bought for now (a level's pilot knows when one would bring nothing yet).
  void holdBack(std::vector<const ObjectLock*> locks) { heldBack_ = std::move(locks); }

  enum class Job { Collect, Pay, Hire, Upgrade, Serve };
  // Something to buy: a lock (index into the view's locks) or a panel row (index into its
  // panel spots; `row` is the upgrade row's position among the panel's rows). A Serve errand's
  // index is into the view's hair stations.
  struct Offer {
    Job job = Job::Pay;
    std::size_t index = 0;
    std::size_t row = 0;
    int price = 0;
  };
  // The first offer by `priority` that a walk can reach, the locks `heldBack` left out; nullopt
  // when nothing is for sale. A hire in `preferred` that the cash pays, beside the service
  // reserve, comes before all of them.
  static std::optional<Offer> cheapestOffer(BusinessView& view, Priority priority = Priority::Cheapest,
                                            const Block* preferred = nullptr,
                                            const std::vector<const ObjectLock*>& heldBack = {});
  // The index of the shop item to buy with `cash`: the cheapest one affordable, the first of
  // equal prices; nullopt when none is.
  static std::optional<int> cheapestAffordable(const std::vector<int>& prices, int cash);
  // Cash kept back from buying: the first choice of each of the salon's shops, so that a
  // purchase never leaves the player unable to serve; 0 in a level without them.
  static int serviceReserve(const BusinessView& view);

 private:
  enum class Phase { BeforeTap, Choosing, Walking, Working, Idling };

  struct Errand {
    Offer offer;
    double arrivedAt = 0;
    int lastPrice = 0;
    double lastProgressAt = 0;
    // A Serve errand: the shop opened for its bed, the choice bought, the control held.
    bool opened = false;
    bool bought = false;
    Ref<GameObject> miniGame;
    Ref<UiButton> held;
  };

  void tapToStart(BusinessView& view, HudHands& hands);
  void choose(BusinessView& view);
  // Keeps, per hair station, since when its customer has waited for the player.
  void watchWaiting(BusinessView& view);
  // The waiting station served next: the longest waiting one a walk reaches, while the cash
  // pays the shop's cheapest choice.
  std::optional<std::size_t> nextToServe(BusinessView& view) const;
  // A station whose shop or mini-game is open for the player (a spot may open under a player
  // who stands on it when its next customer lies down).
  std::optional<std::size_t> openStation(BusinessView& view) const;
  void adoptOpenStation(BusinessView& view, std::size_t index);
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
  bool serve(BusinessView& view, HudHands& hands, double now);
  bool buyInShop(BusinessView& view, HudHands& hands, GameObject& shop, double now);

  Persona persona_;
  Priority priority_;
  Ref<Block> preferred_;
  std::vector<const ObjectLock*> heldBack_;
  Random random_;
  Phase phase_ = Phase::BeforeTap;
  Errand errand_;
  SpotWalk walk_;
  double idleUntil_ = 0;
  double lastTapAt_ = -1;
  double lastClickAt_ = -1;
  BusinessPilotStats stats_;
  std::vector<double> waitingSince_;  // per hair station; negative while nobody waits there
};

}  // namespace tw
