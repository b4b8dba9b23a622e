// A lumber yard found, played, observed and summed up.
#include "autopilot/lumber/lumber_strategy.h"

#include <algorithm>

#include "autopilot/business/business_strategy.h"
#include "autopilot/run_record.h"
#include "engine/world/world.h"
#include "game/business/player_controller.h"
#include "game/lumber/store_house.h"

namespace tw {

namespace {
bool hasStoreHouse(const GameObject& object) {
  // Stops at the first store house found, since one is enough to tell the level's kind.
  if (object.getComponent<StoreHouse>()) return true;
  for (std::size_t i = 0; i < object.childCount(); ++i)
    if (hasStoreHouse(*object.child(i))) return true;
  return false;
}
}  // namespace

bool LumberStrategy::findsPlayer(World& world) {
  // Tested first, which spares the walk through the whole tree in a level without the business
  // player.
  if (!BusinessStrategy::findsPlayer(world)) return false;
  for (std::size_t i = 0; i < world.rootCount(); ++i)
    if (hasStoreHouse(world.root(i))) return true;
  return false;
}

void LumberStrategy::beforeFrame(HudHands& hands) {
  // observing_ turns true only after view_ has been filled, so the dereference needs no check of
  // its own.
  if (observing_) pilot_.beforeFrame(*view_, hands);
}

void LumberStrategy::afterFrame(World& world, double runSeconds) {
  // Found once its player exists, looked at from the next frame on, as the business levels.
  if (!view_ || (!view_->business.player() && PlayerController::instance)) {
    view_ = LumberView::find(world);
    return;
  }
  if (!view_->business.player()) return;
  observing_ = true;
  // spent() adds up what both pilots booked, since plots are paid for by one and panel purchases
  // by the other.
  observer_.afterFrame(view_->business, runSeconds, spent());
}

void LumberStrategy::report(World& world, double runSeconds, RunRecord& run) {
  // A run may end before afterFrame has found the level, and the figures below need a view.
  if (!view_) view_ = LumberView::find(world);
  const BusinessPilotStats& business = pilot_.businessStats();
  const LumberPilotStats& lumber = pilot_.stats();
  const MinuteRow end = observer_.now(view_->business);

  run.timeline = observer_.timeline();
  run.unlocks = observer_.unlocks();

  std::optional<double> firstUnlock;
  // Unlocks without a time are skipped: 90, none and 45 give 45. If none has a time, the figure is
  // null, which keeps it apart from an unlock at second 0.
  for (const UnlockTime& u : run.unlocks)
    if (u.seconds) firstUnlock = std::min(firstUnlock.value_or(*u.seconds), *u.seconds);
  Json& f = run.figures;
  f["timeToFirstUnlockSeconds"] = firstUnlock ? Json(*firstUnlock) : Json(nullptr);
  // Scaled to an hour: 500 earned in 600 seconds gives 3000. A run of no length gives 0 instead of
  // dividing by zero.
  f["cashPerGameHour"] = runSeconds > 0 ? observer_.cashEarned() * 3600.0 / runSeconds : 0.0;
  f["cashEarned"] = observer_.cashEarned();
  f["cashSpent"] = observer_.cashSpent();
  f["finalCash"] = end.cash;
  f["minCash"] = observer_.minCash();
  f["locksUnlocked"] = end.locksUnlocked;
  f["staffHired"] = business.staffHired;
  f["upgradesBought"] = business.upgradesBought;
  f["capacity"] = end.capacity;
  f["plotsBought"] = lumber.plotsBought;
  f["treesFelledByPlayer"] = lumber.treesFelled;
  f["logsTakenOut"] = lumber.logsTakenOut;
  f["logsSold"] = lumber.logsSold;
  f["logsStored"] = view_->business.player() ? view_->business.player()->objAmount : 0;
  // Handing over to the business pilot does not pass through the lumber pilot's start(), so adding
  // the two counts does not count an errand twice.
  f["errands"] = lumber.errands + business.errands;
  f["failedWalks"] = lumber.failedWalks + business.failedWalks;
}

}  // namespace tw
