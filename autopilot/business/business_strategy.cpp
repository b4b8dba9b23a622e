// A business level found, played, observed and summed up.
#include "autopilot/business/business_strategy.h"

#include <algorithm>

#include "autopilot/business/business_report.h"
#include "autopilot/run_record.h"
#include "engine/world/world.h"
#include "game/business/player_controller.h"

namespace tw {

bool BusinessStrategy::findsPlayer(World& world) {
  BusinessView view = BusinessView::find(world);
  return view.player() && view.mover();
}

void BusinessStrategy::beforeFrame(HudHands& hands) {
  if (observing_) pilot_.beforeFrame(*view_, hands);
}

void BusinessStrategy::afterFrame(World& world, double runSeconds) {
  // The level is found once its player exists (a start-up scene loads it a frame later), and
  // looked at from the next frame on, when its objects have started and read their saved state.
  if (!view_ || (!view_->player() && PlayerController::instance)) {
    view_ = BusinessView::find(world);
    return;
  }
  if (!view_->player()) return;
  observing_ = true;
  // The salon's shops charge like the panels: cash spent, not cash the stations paid less.
  observer_.afterFrame(*view_, runSeconds, pilot_.stats().panelSpent + pilot_.stats().miniGameSpent);
}

void BusinessStrategy::report(World& world, double runSeconds, RunRecord& run) {
  if (!view_) view_ = BusinessView::find(world);
  const BusinessPilotStats& stats = pilot_.stats();
  reportBusinessRun(observer_, *view_, stats, runSeconds, run);
  Json& f = run.figures;
  // A level without basins or chairs reports none of their figures.
  if (view_->hairStations.empty()) return;
  const BusinessObserver::HairServices hair = observer_.hairServices(*view_, runSeconds);
  f["washes"] = hair.washes;
  f["cuts"] = hair.cuts;
  f["miniGamesPlayed"] = stats.miniGamesPlayed;
  f["shopSpent"] = stats.miniGameSpent;
  f["meanWaitSeconds"] = hair.waits > 0 ? hair.waitSeconds / hair.waits : 0.0;
  f["longestWaitSeconds"] = hair.longestWait;
  f["longestTakenSeconds"] = hair.longestTaken;
  f["lastServiceSeconds"] = hair.lastServiceAt >= 0 ? Json(hair.lastServiceAt) : Json(nullptr);
  // The longest stretch of whole minutes without a service, counted from the first one.
  int quiet = 0, stretch = 0;
  bool begun = false;
  for (int n : hair.perMinute) {
    begun = begun || n > 0;
    stretch = n > 0 ? 0 : stretch + (begun ? 1 : 0);
    quiet = std::max(quiet, stretch);
  }
  f["longestMinutesWithoutService"] = quiet;
}

}  // namespace tw
