// The egg farm found, played, observed and summed up.
#include "autopilot/eggfarm/eggfarm_strategy.h"

#include <algorithm>
#include <cmath>

#include "autopilot/eggfarm/farm_names.h"
#include "autopilot/run_record.h"
#include "engine/world/world.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/egg_box.h"
#include "game/eggfarm/egg_player_controller.h"
#include "game/eggfarm/shelf_box.h"

namespace tw {

// Builds a whole view just for this answer and drops it; both the player and its mover must be
// found.
bool EggFarmStrategy::findsPlayer(World& world) {
  const FarmView view = FarmView::find(world);
  return view.player() && view.mover();
}

void EggFarmStrategy::beforeFrame(HudHands& hands) {
  // The flag also guards the dereference: it is set only in afterFrame, once the view exists and
  // has a player.
  if (observing_) pilot_.beforeFrame(*view_, hands);
}

// Runs after each world step and drives the start: one call finds the farm, the next starts
// observing, and only the beforeFrame after that lets the pilot act. A view made before the player
// existed is replaced as a whole, so its stations are collected anew.
void EggFarmStrategy::afterFrame(World& world, double runSeconds) {
  // The farm is found once its player exists (a start-up scene loads it a frame later), and
  // looked at from the next frame on, when its objects have started and read their saved state.
  if (!view_ || (!view_->player() && EggPlayerController::instance)) {
    view_ = FarmView::find(world);
    return;
  }
  if (!view_->player()) return;
  observing_ = true;
  observer_.afterFrame(*view_, runSeconds, pilot_.stats().panelSpent);
}

void EggFarmStrategy::report(World& world, double runSeconds, RunRecord& run) {
  // A run may end before any afterFrame has made a view, and everything below dereferences it.
  if (!view_) view_ = FarmView::find(world);
  const FarmPilotStats& stats = pilot_.stats();
  const MinuteRow end = observer_.now(*view_, stats.panelSpent);

  run.timeline = observer_.timeline();
  run.unlocks = observer_.unlocks();

  std::optional<double> firstUnlock;
  // The first timed unlock seeds the minimum through value_or: times of 120 and 75 give 120, then
  // 75.
  for (const UnlockTime& u : run.unlocks)
    if (u.seconds) firstUnlock = std::min(firstUnlock.value_or(*u.seconds), *u.seconds);
  Json& f = run.figures;
  f["timeToFirstUnlockSeconds"] = firstUnlock ? Json(*firstUnlock) : Json(nullptr);
  f["cashPerGameHour"] = runSeconds > 0 ? end.cashEarned * 3600.0 / runSeconds : 0.0;
  f["cashEarned"] = end.cashEarned;
  f["cashSpent"] = end.cashSpent;
  f["finalCash"] = end.cash;
  f["minCash"] = observer_.minCash();
  f["eggsLaid"] = end.eggsLaid;
  f["eggsSold"] = end.eggsSold;
  f["customersServed"] = end.customersServed;
  f["customersUnpaid"] = end.customersUnpaid;
  f["eggsUnpaid"] = observer_.eggsUnpaid();
  f["livingChickens"] = end.livingChickens;
  f["locksUnlocked"] = end.locksUnlocked;
  f["capacity"] = end.capacity;
  f["capacityBought"] = stats.capacityBought;
  f["levelSteps"] = stats.levelSteps;
  f["speedSteps"] = stats.speedSteps;
  f["revivalsBought"] = stats.revivalsBought;
  f["videosWatched"] = stats.videosWatched;
  f["freeRewards"] = stats.freeRewards;
  f["errands"] = stats.errands;
  f["failedWalks"] = stats.failedWalks;
  // Eggs laid that were neither sold, left unpaid nor still in play: 100 laid, 70 sold, 5 unpaid
  // and 20 in the farm leave 5. A negative remainder is reported as 0.
  f["eggsWasted"] = std::max(0, end.eggsLaid - end.eggsSold - observer_.eggsUnpaid() - eggsInTheFarm());

  // Must follow the copying of the unlocks above, because it reads them from the record.
  recordPurchases(run);
  run.nothingLeftSince = stats.nothingLeftSince;
}

// Needs the view to be set, which report ensures. Boxes and shelves that no longer exist are
// skipped, and a negative count adds nothing, so it cannot hide eggs held elsewhere.
int EggFarmStrategy::eggsInTheFarm() const {
  int eggs = view_->carried() + observer_.eggsOnConveyors() + observer_.eggsWithCustomers();
  for (const BoxStation& b : view_->boxes)
    if (b.box) eggs += std::max(0, b.box->count);
  for (const ShelfStation& s : view_->shelves)
    if (s.shelf) eggs += std::max(0, s.shelf->count);
  return eggs;
}

void EggFarmStrategy::recordPurchases(RunRecord& run) const {
  const FarmPilotStats& stats = pilot_.stats();
  for (const PanelPurchase& p : stats.purchases) {
    const std::string kind(toString(p.kind));
    // The purchase keeps an index into the view's chickens, not a pointer. An index out of range
    // or a chicken that is gone gives null, and the purchase is then named plainly "hen".
    const Chicken* chicken =
        p.chicken < view_->chickens.size() ? view_->chickens[p.chicken].chicken.get() : nullptr;
    const std::string name = p.kind == PurchaseKind::Capacity ? "carry slot"
                             : chicken                        ? shownName(*chicken)
                                                              : "hen";
    // The clock a video does not stop adds up frame times: to the millisecond, as a player's watch.
    run.purchases.push_back({std::round(p.seconds * 1000) / 1000, kind, name, p.price});
    run.spentByKind[kind] += p.price;
  }
  // Walks by index because the observer's lock spending is matched to the unlocks by position; the
  // size check below covers a shorter spending list.
  for (std::size_t i = 0; i < run.unlocks.size(); ++i) {
    const UnlockTime& u = run.unlocks[i];
    const std::string kind = u.area ? "area" : "lock";
    if (u.seconds) run.purchases.push_back({*u.seconds, kind, u.name, u.price});
    // Added even when the lock has no unlock time: 30 paid into a lock that never opened counts as
    // spending but makes no purchase entry.
    if (i < observer_.lockSpending().size()) run.spentByKind[kind] += observer_.lockSpending()[i];
  }
  // Panel purchases were appended before the unlocks, so the two lists must be merged by time. The
  // stable sort keeps a panel purchase ahead of an unlock at the same second.
  std::stable_sort(run.purchases.begin(), run.purchases.end(),
                   [](const PurchaseMark& a, const PurchaseMark& b) { return a.seconds < b.seconds; });
}

}  // namespace tw
