// The egg farm found, played, observed and summed up.
#include "autopilot/eggfarm/eggfarm_strategy.h"

#include <algorithm>

#include "autopilot/run_record.h"
#include "engine/world/world.h"
#include "game/eggfarm/egg_player_controller.h"

namespace tw {

bool EggFarmStrategy::findsPlayer(World& world) {
  const FarmView view = FarmView::find(world);
  return view.player() && view.mover();
}

void EggFarmStrategy::beforeFrame(HudHands& hands) {
  if (observing_) pilot_.beforeFrame(*view_, hands);
}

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
  if (!view_) view_ = FarmView::find(world);
  const FarmPilotStats& stats = pilot_.stats();
  const MinuteRow end = observer_.now(*view_, stats.panelSpent);

  run.timeline = observer_.timeline();
  run.unlocks = observer_.unlocks();

  std::optional<double> firstUnlock;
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
}

}  // namespace tw
