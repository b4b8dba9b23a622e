// One `sim --bot` or `play --bot` run: the autopilot, its observer and the run's summary and report.
#include "autopilot/autopilot_session.h"

#include <algorithm>

#include "autopilot/report_writer.h"
#include "engine/world/world.h"
#include "game/eggfarm/egg_player_controller.h"

namespace tw {

std::unique_ptr<AutopilotSession> AutopilotSession::create(const Setup& setup, std::string& error) {
  const Persona* persona = findPersona(setup.persona);
  if (!persona) {
    error = "no persona \"" + setup.persona + "\"; personas: " + personaList();
    return nullptr;
  }
  return std::unique_ptr<AutopilotSession>(new AutopilotSession(setup, *persona));
}

bool AutopilotSession::canPlay(World& world) {
  const FarmView view = FarmView::find(world);
  return view.player() && view.mover();
}

AutopilotSession::AutopilotSession(const Setup& setup, const Persona& persona)
    : level_(setup.level),
      reportDir_(setup.reportDir),
      seed_(setup.seed),
      fps_(setup.fps),
      pilot_(persona, setup.seed) {}

void AutopilotSession::beforeFrame(World&) {
  if (observing_) pilot_.beforeFrame(*view_, *hands_);
}

void AutopilotSession::afterFrame(World& world, double runSeconds) {
  // The farm is found once its player exists (a start-up scene loads it a frame later), and
  // looked at from the next frame on, when its objects have started and read their saved state.
  if (!view_ || (!view_->player() && EggPlayerController::instance)) {
    view_ = FarmView::find(world);
    hands_.emplace(world);
    return;
  }
  if (!view_->player()) return;
  observing_ = true;
  observer_.afterFrame(*view_, runSeconds, pilot_.stats().panelSpent);
}

bool AutopilotSession::finish(World& world, double runSeconds, Json& out, std::string& error) {
  if (!view_) {
    view_ = FarmView::find(world);
    hands_.emplace(world);
  }
  const AutopilotStats& stats = pilot_.stats();
  const MinuteRow end = observer_.now(*view_, stats.panelSpent);

  RunRecord run;
  run.level = level_;
  run.persona = pilot_.persona().name;
  run.seed = seed_;
  run.fps = fps_;
  run.gameSeconds = runSeconds;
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

  out = runSummary(run);
  if (reportDir_.empty()) return true;
  out["report"] = reportDir_;
  return writeRunReport(reportDir_, run, error);
}

}  // namespace tw
