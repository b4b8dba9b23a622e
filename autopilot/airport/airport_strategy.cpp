// An airport found, played, observed and summed up.
#include "autopilot/airport/airport_strategy.h"

#include "autopilot/business/business_report.h"
#include "autopilot/business/business_strategy.h"
#include "autopilot/run_record.h"
#include "engine/world/world.h"
#include "game/business/player_controller.h"
#include "game/business/police.h"

namespace tw {

namespace {
// Searches the object itself, then its children depth first, and stops at the first desk.
bool hasDesk(const GameObject& object) {
  if (object.getComponent<Police>()) return true;
  for (std::size_t i = 0; i < object.childCount(); ++i)
    if (hasDesk(*object.child(i))) return true;
  return false;
}
}  // namespace

bool AirportStrategy::findsPlayer(World& world) {
  if (!BusinessStrategy::findsPlayer(world)) return false;
  for (std::size_t i = 0; i < world.rootCount(); ++i)
    if (hasDesk(world.root(i))) return true;
  return false;
}

// The pilot stays still until afterFrame has seen a player; observing_ is set only past that
// check, so view_ holds a value here.
void AirportStrategy::beforeFrame(HudHands& hands) {
  if (observing_) pilot_.beforeFrame(*view_, hands);
}

void AirportStrategy::afterFrame(World& world, double runSeconds) {
  // Found once its player exists, looked at from the next frame on, as the business levels.
  if (!view_ || (!view_->business.player() && PlayerController::instance)) {
    // The whole view is built anew, because stations and desks are collected together with the
    // player.
    view_ = AirportView::find(world);
    return;
  }
  if (!view_->business.player()) return;
  observing_ = true;
  // The pilot's panel spending is passed in because the pilot, not the observer, keeps that
  // figure.
  observer_.afterFrame(view_->business, runSeconds, pilot_.businessStats().panelSpent);
  airport_.afterFrame(*view_, runSeconds);
}

void AirportStrategy::report(World& world, double runSeconds, RunRecord& run) {
  // A run of no frames never reaches afterFrame, and the report below needs a view to read.
  if (!view_) view_ = AirportView::find(world);
  const BusinessPilotStats& business = pilot_.businessStats();
  const AirportPilotStats& own = pilot_.stats();
  reportBusinessRun(observer_, view_->business, business, runSeconds, run);
  Json& f = run.figures;
  // Both pilots walk errands, so the figures are sums: 12 by the business pilot and 5 by the
  // airport's own give 17.
  f["errands"] = business.errands + own.errands;
  f["failedWalks"] = business.failedWalks + own.failedWalks;
  f["roomsCleaned"] = airport_.roomsCleaned();
  // A subset by source: the observer counts rooms whoever cleaned them, the pilot only those that
  // came clean during its own errand.
  f["roomsCleanedByPlayer"] = own.roomsCleaned;
  f["meanRoomWaitSeconds"] = airport_.meanRoomWait();
  f["longestRoomWaitSeconds"] = airport_.longestRoomWait(runSeconds);
  f["hotelSignSeconds"] = airport_.hotelSignSeconds();
  f["casesFlagged"] = airport_.casesFlagged();
  f["casesResolved"] = airport_.casesResolved();
  f["casesResolvedByPlayer"] = own.casesResolved;
}

}  // namespace tw
