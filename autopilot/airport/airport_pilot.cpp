// The airport's errands: rooms to clean as the sign calls for them, purchases handed to the
// business pilot, and security cases at the desks.
#include "autopilot/airport/airport_pilot.h"

#include <glm/glm.hpp>

#include "engine/world/world.h"
#include "game/business/clean.h"
#include "game/business/player_controller.h"
#include "game/business/police.h"
#include "game/business/spawn_manager.h"
#include "game/shell/money_group.h"

namespace tw {

namespace {
// A room is clean 6 s after the player stepped in; a cleaning that neither runs nor ends for
// this long did not start (the room was cleaned meanwhile, or the spot did not take the player).
constexpr double kCleanPatience = 2.0;
// A passport is handed over after 1.5 s at the desk.
constexpr double kHandOverPatience = Police::kPlayerHandOver + 2.0;
constexpr double kLookAgain = 0.5;
constexpr double kUnreachableSeconds = 10.0;

// The nearest of the candidates a walk reaches; nullopt when none does.
template <class Station, class Wanted>
std::optional<std::size_t> nearest(AirportView& view, const std::vector<Station>& stations, Wanted wanted) {
  SpotWays& ways = view.business.ways();
  const glm::vec3 at = ways.characterPosition();
  std::optional<std::size_t> best;
  float bestDistance = 0;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    if (!wanted(stations[i]) || !stations[i].spot.usable() || !ways.walkTarget(stations[i].spot)) continue;
    const float d = glm::length(stations[i].spot.standPoint() - at);
    if (!best || d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

bool pileHoldsBills(BusinessView& view) {
  for (const BusinessPile& p : view.piles)
    if (p.pile && p.pile->count > 0 && view.ways().walkTarget(p.spot)) return true;
  return false;
}
}  // namespace

AirportPilot::Choice AirportPilot::next(AirportView& view) {
  BusinessView& business = view.business;
  if (view.sign() == SpawnManager::kHotel)
    if (const std::optional<std::size_t> room = nearest(view, view.cleaning, &AirportView::roomWaits))
      return {Job::Clean, *room};
  if (pileHoldsBills(business)) return {Job::Manage, 0};
  const std::optional<BusinessPilot::Offer> offer =
      BusinessPilot::cheapestOffer(business, kPriority, view.areaNamed(view.sign()), view.roomsNotNeeded());
  if (offer && offer->price + BusinessPilot::serviceReserve(business) <= business.cash())
    return {Job::Manage, 0};
  const auto holdsCase = [](const PoliceDesk& d) { return d.desk && d.desk->holdsSecurityCase(); };
  if (const std::optional<std::size_t> desk = nearest(view, view.desks, holdsCase))
    return {Job::Resolve, *desk};
  return {Job::Wait, 0};
}

void AirportPilot::beforeFrame(AirportView& view, HudHands& hands) {
  BusinessView& business = view.business;
  if (!business.player() || !business.mover()) return;
  // The first tap and every purchase are the business pilot's; it prefers the hires of the
  // area the sign pictures at the moment.
  if (!business_.tapped() || phase_ == Phase::Delegating) {
    business_.preferHiresIn(view.areaNamed(view.sign()));
    business_.holdBack(view.roomsNotNeeded());
    business_.beforeFrame(business, hands);
    if (business_.tapped() && !business_.busy() && phase_ == Phase::Delegating) phase_ = Phase::Choosing;
    return;
  }
  const double now = business.world().time().time;
  switch (phase_) {
    case Phase::Idling:
      if (now < idleUntil_) return;
      break;
    case Phase::Walking:
      walk(view);
      return;
    case Phase::Working:
      if (!work(view, now)) return;
      finishErrand(now);
      if (phase_ == Phase::Idling) return;
      break;
    case Phase::Choosing:
    case Phase::Delegating:
      break;
  }
  phase_ = Phase::Choosing;
  choose(view);
}

void AirportPilot::finishErrand(double now) {
  phase_ = Phase::Choosing;
  const std::optional<double> pause = pauseAfterErrand(persona_, random_);
  if (!pause) return;
  idleUntil_ = now + *pause;
  phase_ = Phase::Idling;
}

void AirportPilot::choose(AirportView& view) {
  const Choice choice = next(view);
  switch (choice.job) {
    case Job::Clean:
      if (start(view, choice, view.cleaning[choice.index].spot)) return;
      break;
    case Job::Resolve:
      if (start(view, choice, view.desks[choice.index].spot)) return;
      break;
    case Job::Manage:
      business_.chooseNow();
      phase_ = Phase::Delegating;
      return;
    case Job::Wait:
      break;
  }
  idleUntil_ = view.business.world().time().time + kLookAgain;
  phase_ = Phase::Idling;
}

bool AirportPilot::start(AirportView& view, const Choice& choice, const Spot& spot) {
  BusinessView& business = view.business;
  // Both spots act on entering: a cleaning starts, a hand-over's count begins.
  const SpotWalk::Start started =
      walk_.start(*business.mover(), business.ways(), spot, true, kUnreachableSeconds);
  if (started == SpotWalk::Start::NoWay) return false;
  if (started == SpotWalk::Start::Failed) {
    ++stats_.failedWalks;
    return false;
  }
  errand_ = choice;
  ++stats_.errands;
  phase_ = Phase::Walking;
  walk(view);
  return true;
}

void AirportPilot::walk(AirportView& view) {
  BusinessView& business = view.business;
  switch (walk_.update(*business.mover())) {
    case WalkDriver::State::Arrived:
      phase_ = Phase::Working;
      arrivedAt_ = lastProgressAt_ = business.world().time().time;
      return;
    case WalkDriver::State::Failed:
      ++stats_.failedWalks;
      phase_ = Phase::Choosing;
      return;
    case WalkDriver::State::Idle:
    case WalkDriver::State::Walking:
      return;
  }
}

bool AirportPilot::work(AirportView& view, double now) {
  if (errand_.job == Job::Clean) {
    const CleaningStation& station = view.cleaning[errand_.index];
    const Clean* clean = station.clean.get();
    if (!clean || !AirportView::roomWaits(station)) {
      // The room came clean under the player's feet.
      if (clean && clean->isMedicated) ++stats_.roomsCleaned;
      return true;
    }
    if (clean->isMedicating) lastProgressAt_ = now;
    return !station.spot.usable() || now - lastProgressAt_ > kCleanPatience;
  }
  const Police* desk = view.desks[errand_.index].desk.get();
  if (!desk || !desk->holdsSecurityCase()) {
    if (desk) ++stats_.casesResolved;
    return true;
  }
  return now - arrivedAt_ > kHandOverPatience;
}

}  // namespace tw
