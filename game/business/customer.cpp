// Customer: walking, the routes to free stations, arrivals by trigger name, checkout.
#include "game/business/customer.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "engine/world/world.h"
#include "game/business/bed.h"
#include "game/business/block.h"
#include "game/business/hair_shop.h"
#include "game/business/officer.h"
#include "game/business/police.h"
#include "game/business/registry.h"
#include "game/business/sitting_trigger.h"
#include "game/business/spawn_manager.h"
#include "game/kit/nav_walk.h"

namespace tw {

namespace {
// Moves a customer between stations and out of the level. The GoTo calls pass a Route to follow,
// which lets tryRoute pick a free station; walkToStation then stores the station's key and starts
// the walk. OnTriggerEnter later hands the volume reached to an arrive method, and desks, seats
// and beds take the customer only if their key equals `currentNavTarget`. `retry_` and `follow_`
// hold two background sequences, one repeating a failed route, one correcting the aim of a walk;
// the old one is stopped before a new one starts. leave sets `leaving_`, without which an exit
// removes nobody.
constexpr std::string_view kTriggerTag = "Trigger";
constexpr std::string_view kTriggerAreaTag = "TriggerArea";
constexpr const char* kRunTrigger = nav_walk::kRunTrigger;
constexpr const char* kIdleTrigger = nav_walk::kIdleTrigger;
constexpr const char* kTextTrigger = "Text";
constexpr const char* kRunState = "Run";
constexpr float kCheckinScale = 1.3f;
constexpr float kCheckinGrowTime = 0.25f;
constexpr float kCheckinShrinkTime = 0.15f;
}  // namespace

void Customer::Awake() { spawnManager = SpawnManager::instance; }

void Customer::Start() {
  if (myAgent) myAgent->speed = kStartSpeed;
  if (backPackRoot && backPackRoot->childCount() > 0) {
    // The bounds are child indices, so three backpacks give 0 to 2; the childCount check keeps the
    // upper bound from becoming -1.
    const int pick = world().random().fromTo(0, static_cast<int>(backPackRoot->childCount()) - 1);
    backPackRoot->child(static_cast<std::size_t>(pick))->setActive(true);
  }
  startSequence(WatchStanding());
}

// `last` changes only once the customer is more than 0.1 away from it, so small shuffles add up:
// moving 0.04 a look gives 0.04, 0.08, then 0.12, which restarts the count. For a customer still
// since second 10, the look at second 13 offers 3 as the longest stand.
Task Customer::WatchStanding() {
  glm::vec3 last = gameObject().position();
  double stillSince = world().time().time;
  while (true) {
    co_await wait(kStandLook);
    const glm::vec3 now = gameObject().position();
    const double t = world().time().time;
    // A flagged traveller waits at its desk, a station, for the passport.
    if (glm::distance(now, last) > kStandStill || status == Police::kSecurityStatus) {
      // Restarting the clock for a flagged customer keeps its time at the desk out of the record
      // even after the flag is cleared.
      last = now;
      stillSince = t;
      continue;
    }
    if (SpawnManager* s = spawner()) s->longestStand = std::max(s->longestStand, t - stillSince);
  }
}

SpawnManager* Customer::spawner() const { return spawnManager ? spawnManager.get() : SpawnManager::instance; }

// --- Walking ---------------------------------------------------------------------------------

void Customer::StartMove(glm::vec3 position) {
  nav_walk::walk(myAgent.get(), navObstacle.get(), anim.get(), position);
}

void Customer::StopMove() { nav_walk::stand(myAgent.get(), navObstacle.get(), anim.get()); }

// The key is stored before FollowStation starts, because that sequence copies it to notice when
// the customer is sent elsewhere. The former sequence is stopped first, or two could steer the
// same agent.
void Customer::walkToStation(const std::string& key, const GameObject* target) {
  currentNavTarget = key;
  if (follow_) stopSequence(follow_);
  follow_ = {};
  if (!target) return;
  StartMove(target->position());
  follow_ = startSequence(FollowStation(const_cast<GameObject*>(target)));
}

// `aimedAt` stays put until the station is more than 0.3 from it, so a slow drift is still caught:
// a station sliding 0.2 per look is ignored at 0.2 and followed at 0.4.
Task Customer::FollowStation(Ref<GameObject> target) {
  const std::string key = currentNavTarget;
  glm::vec3 aimedAt = target ? target->position() : glm::vec3(0.0f);
  while (true) {
    co_await wait(kReaimLook);
    NavMeshAgent* agent = myAgent.get();
    // Arrived (standing), sent elsewhere or gone: nothing more to follow.
    if (!target || !agent || !agent->enabled() || agent->isStopped() || currentNavTarget != key || leaving_)
      co_return;
    const glm::vec3 at = target->position();
    if (glm::distance(aimedAt, at) <= kReaimDistance) continue;
    aimedAt = at;
    StartMove(at);
  }
}

// Taking the customer's own height keeps the look level, without a tilt towards a higher or lower
// point. A point within 0.0001 gives no usable direction and is ignored.
void Customer::faceUpright(glm::vec3 point) {
  point.y = gameObject().position().y;
  if (glm::distance(point, gameObject().position()) > 1e-4f) gameObject().lookAt(point);
}

// --- Routes ----------------------------------------------------------------------------------

void Customer::Checkin(Officer& officer) {
  stopRetrying();
  walkToStation(officer.dataKey, officer.GetAITarget());
}

void Customer::GoToImmigrationGateOrCheckinLobby() { follow(Route::ImmigrationGateOrCheckinLobby); }
void Customer::GoToServicesArea() { follow(Route::ServicesArea); }
void Customer::GoToImmigrationGate() { follow(Route::ImmigrationGate); }
void Customer::GoToCheckinLobby() { follow(Route::CheckinLobby); }
void Customer::GoToHairWashRoom() { follow(Route::HairWashRoom); }
void Customer::GoToHairCutRoom() { follow(Route::HairCutRoom); }
void Customer::GoToRestaurant() { follow(Route::Restaurant); }
void Customer::GoToRoom() { follow(Route::Room); }
// Asking for free beds first matters: GoToRoom alone would keep retrying while every bed is taken.
// Without a spawner the customer checks out too.
void Customer::GoToRoomOrExit() {
  SpawnManager* s = spawner();
  if (s && !s->GetWaitingBedsOfRooms().empty())
    GoToRoom();
  else
    Checkout();
}
void Customer::GoToFirstAidRoom() { follow(Route::FirstAidRoom); }
void Customer::GoToFastFoodPlace() { follow(Route::FastFoodPlace); }

void Customer::follow(Route route) {
  // A pending retry of the previous route would compete with this one.
  stopRetrying();
  switch (tryRoute(route)) {
    case RouteResult::Sent:
      return;
    case RouteResult::NoFreeStation:
      // Standing for good would keep the customer's spawn count and block the way; stations
      // free up as services end.
      retry_ = startSequence(RetryRoute(route));
      return;
    case RouteResult::NoArea:
      Checkout();
      return;
  }
}

// Repeats the whole route, so a combined one weighs its areas afresh at each attempt, and an area
// opened meanwhile counts.
Task Customer::RetryRoute(Route route) {
  while (true) {
    co_await wait(kRouteRetry);
    const RouteResult result = tryRoute(route);
    if (result == RouteResult::NoFreeStation) continue;
    // Cleared before Checkout, whose leave calls stopRetrying: with the handle still set, this
    // sequence would stop itself while running.
    retry_ = {};
    if (result == RouteResult::NoArea) Checkout();
    co_return;
  }
}

void Customer::stopRetrying() {
  if (retry_) stopSequence(retry_);
  retry_ = {};
}

// Makes a single attempt and starts no retry or checkout itself; follow and RetryRoute act on the
// result. Combined routes therefore call tryRoute for their parts, not follow, which would start a
// retry for one part alone.
Customer::RouteResult Customer::tryRoute(Route route) {
  SpawnManager* s = spawner();
  // A room still behind its lock is no place to go yet: the customer is sent on as in a level
  // without it, instead of waiting for a station that cannot free up until the room is bought.
  auto areaOf = [&](Ref<Block> SpawnManager::*field) -> Block* {
    Block* area = s ? (s->*field).get() : nullptr;
    return area && area->isOpen() ? area : nullptr;
  };
  switch (route) {
    case Route::ImmigrationGateOrCheckinLobby: {
      // Example: the gate is open with no desk free and there is no lobby. The lobby attempt
      // yields NoArea, but `gate` is set, so the result is NoFreeStation and the customer tries
      // again 0.5 s later. Without the gate, the same NoArea leads to Checkout.
      Block* gate = areaOf(&SpawnManager::immigrationBlock);
      if (gate && registry::count(gate->waitingPolices) > 0 &&
          tryRoute(Route::ImmigrationGate) == RouteResult::Sent)
        return RouteResult::Sent;
      const RouteResult lobby = tryRoute(Route::CheckinLobby);
      // A level with a gate but no lobby waits for a desk.
      return lobby == RouteResult::NoArea && gate ? RouteResult::NoFreeStation : lobby;
    }
    case Route::ServicesArea: {
      // Tables come first, then first aid, then the lobby. The lobby step calls goToSeat directly,
      // so `customerType` stays FirstAid from the attempt before, and arriveAtSeat passes that on
      // to the lobby seat.
      Block* restaurant = areaOf(&SpawnManager::restaurantBlock);
      if (restaurant && registry::count(restaurant->waitingBeds) > 0 &&
          tryRoute(Route::Restaurant) == RouteResult::Sent)
        return RouteResult::Sent;
      const RouteResult firstAid = tryRoute(Route::FirstAidRoom);
      // Nowhere free yet: a traveller waits in the lobby, where the level has one, rather than
      // standing in the way at the desk it came from. A full lobby holds the check-ins back, so
      // the travellers never outnumber the places that can take them for long.
      if (firstAid == RouteResult::NoFreeStation &&
          goToSeat(areaOf(&SpawnManager::checkinLobbyBlock)) == RouteResult::Sent)
        return RouteResult::Sent;
      // A level with a restaurant but no first-aid room waits for a table.
      return firstAid == RouteResult::NoArea && restaurant ? RouteResult::NoFreeStation : firstAid;
    }
    case Route::ImmigrationGate:
      return goToPoliceDesk(areaOf(&SpawnManager::immigrationBlock));
    case Route::CheckinLobby:
      return goToSeat(areaOf(&SpawnManager::checkinLobbyBlock));
    case Route::HairWashRoom:
      customerType = CustomerType::None;
      return goToBed(areaOf(&SpawnManager::hairWashBlock));
    case Route::HairCutRoom:
      customerType = CustomerType::None;
      return goToBed(areaOf(&SpawnManager::hairCutBlock));
    case Route::Restaurant:
      customerType = CustomerType::Restaurant;
      return goToBed(areaOf(&SpawnManager::restaurantBlock));
    case Route::Room:
      customerType = CustomerType::Bedroom;
      return goToAnyRoom();
    case Route::FirstAidRoom:
      customerType = CustomerType::FirstAid;
      return goToSeat(areaOf(&SpawnManager::firstAidBlock));
    case Route::FastFoodPlace:
      customerType = CustomerType::FastFood;
      return goToSeat(areaOf(&SpawnManager::fastfoodBlock));
  }
  return RouteResult::NoArea;
}

Customer::RouteResult Customer::goToSeat(Block* area) {
  if (!area) return RouteResult::NoArea;
  SittingTrigger* seat = registry::takeRandom(area->waitingChairs, world().random());
  if (!seat) return RouteResult::NoFreeStation;
  walkToStation(seat->dataKey, seat->GetAITarget());
  return RouteResult::Sent;
}

Customer::RouteResult Customer::goToBed(Block* area) {
  if (!area) return RouteResult::NoArea;
  Bed* bed = registry::pickRandom(area->waitingBeds, world().random());
  // The bed leaves the waiting list at departure, not on arrival, which keeps a second customer
  // from choosing it meanwhile. It is removed only after walkToBed agrees, so a refused bed would
  // stay on offer.
  if (!bed || !walkToBed(*bed)) return RouteResult::NoFreeStation;
  registry::remove(area->waitingBeds, bed);
  return RouteResult::Sent;
}

Customer::RouteResult Customer::goToAnyRoom() {
  SpawnManager* s = spawner();
  if (!s || s->rooms.empty()) return RouteResult::NoArea;
  std::vector<Ref<Bed>> free = s->GetWaitingBedsOfRooms();
  Bed* bed = registry::pickRandom(free, world().random());
  if (!bed || !walkToBed(*bed)) return RouteResult::NoFreeStation;
  // `free` is a local list, so the bed has to be taken out of the rooms themselves through the
  // spawner.
  s->RemoveBedFromfRooms(*bed);
  return RouteResult::Sent;
}

Customer::RouteResult Customer::goToPoliceDesk(Block* area) {
  if (!area) return RouteResult::NoArea;
  Police* desk = registry::pickRandom(area->waitingPolices, world().random());
  if (!desk || !walkToPoliceDesk(*desk)) return RouteResult::NoFreeStation;
  registry::remove(area->waitingPolices, desk);
  return RouteResult::Sent;
}

bool Customer::walkToBed(Bed& bed) {
  walkToStation(bed.dataKey, bed.GetAITarget());
  return true;
}

bool Customer::walkToPoliceDesk(Police& desk) {
  walkToStation(desk.dataKey, desk.GetAITarget());
  return true;
}

void Customer::Checkout() {
  leave();
  wearChosenHairstyle();
}

void Customer::LeaveUnserved() { leave(); }

// The flag is set before the walk: it ends FollowStation, closes the police desk to this customer
// and lets the exit remove it. The spawn count drops here, at departure, not at the exit.
void Customer::leave() {
  stopRetrying();
  leaving_ = true;
  if (anim) anim->setTrigger(kRunTrigger);
  if (!exitTargets.empty()) {
    const int pick = world().random().fromTo(0, static_cast<int>(exitTargets.size()) - 1);
    if (const Ref<GameObject>& exit = exitTargets[static_cast<std::size_t>(pick)])
      StartMove(exit->position());
  }
  if (toothBuddies) toothBuddies->setActive(false);
  if (SpawnManager* s = spawner()) s->spawnCount -= 1;
}

void Customer::wearChosenHairstyle() {
  if (!HairShop::instance || !hairRoot) return;
  const int index = HairShop::instance->currIndex;
  // With three hairstyles, indices 0 to 2 pass; -1 or 3 leaves the hair as it is.
  if (index < 0 || static_cast<std::size_t>(index) >= hairRoot->childCount()) return;
  hairRoot->child(static_cast<std::size_t>(index))->setActive(true);
}

void Customer::SetCustomerType(CustomerType type) {
  customerType = type;
  if (type == CustomerType::FirstAid && virus) virus->setActive(true);
}

void Customer::ResetIssues() {
  status = kNoIssue;
  if (!issueTypeRoot) return;
  for (std::size_t i = 0; i < issueTypeRoot->childCount(); ++i) issueTypeRoot->child(i)->setActive(false);
}

// --- Arrivals --------------------------------------------------------------------------------

void Customer::OnTriggerEnter(Collider& collider) {
  GameObject& volume = collider.gameObject();
  // The tag decides first: a "TriggerArea" volume only animates the floor marker, and the arrivals
  // below are reached by "Trigger" volumes alone.
  if (volume.compareTag(kTriggerAreaTag)) {
    if (volume.name() == kCheckin) scaleTo(volume, kCheckinScale, kCheckinGrowTime);
    return;
  }
  if (!volume.compareTag(kTriggerTag)) return;
  const std::string& name = volume.name();
  if (name == kReceptionTrigger) return arriveAtReception(volume);
  if (name == kSecurityTrigger) return arriveAtPoliceDesk(volume);
  if (name == kSitTrigger) return arriveAtSeat(volume);
  if (name == kPut2BedTrigger) return arriveAtBed(volume);
  if (name == kExitTrigger) return arriveAtExit();
}

void Customer::OnTriggerExit(Collider& collider) {
  GameObject& volume = collider.gameObject();
  if (volume.compareTag(kTriggerAreaTag)) {
    if (volume.name() == kCheckin) scaleTo(volume, 1.0f, kCheckinShrinkTime);
    return;
  }
  if (!volume.compareTag(kTriggerTag) || volume.name() != kReceptionTrigger) return;
  if (anim && anim->currentStateName() != kRunState) anim->setTrigger(kRunTrigger);
}

void Customer::arriveAtReception(GameObject& volume) {
  // `isChecking` stays set after the first arrival, so Work is called once per customer; later
  // entries only repeat the text animation.
  if (isChecking) {
    if (anim) anim->setTrigger(kTextTrigger);
    return;
  }
  Officer* officer = volume.getComponentInParent<Officer>();
  if (!officer || officer->dataKey != currentNavTarget) return;
  isChecking = true;
  faceUpright(officer->gameObject().position());
  StopMove();
  if (anim) anim->setTrigger(kTextTrigger);
  officer->currCustomer = this;
  // Nothing else starts the check-in of the customer now standing at the desk.
  officer->Work(*this);
}

void Customer::arriveAtSeat(GameObject& volume) {
  SittingTrigger* seat = volume.getComponentInParent<SittingTrigger>();
  // Tested before handOver, which hides the customer and schedules its removal: one refused here
  // stays as it is.
  if (!seat || seat->dataKey != currentNavTarget || seat->isActive) return;
  const CustomerType type = customerType;
  handOver();
  seat->customerType = type;
  seat->SitDown();
}

void Customer::arriveAtPoliceDesk(GameObject& volume) {
  Police* desk = volume.getComponentInParent<Police>();
  if (!desk || desk->dataKey != currentNavTarget || leaving_) return;
  // Walking on from the desk, the customer may cross its volume again: one inspection a visit.
  currentNavTarget.clear();
  faceUpright(desk->gameObject().position());
  StopMove();
  desk->Work(*this);
}

void Customer::arriveAtBed(GameObject& volume) {
  Bed* bed = volume.getComponentInParent<Bed>();
  if (!bed || bed->dataKey != currentNavTarget || bed->isFull) return;
  handOver();
  bed->LayPerson();
}

void Customer::arriveAtExit() {
  // Only a customer on its way out goes here: one still walking to its station crosses the
  // exit, and its station would otherwise stay taken for good.
  if (!leaving_) return;
  world().destroy(gameObject());
}

// Hides the customer at once but destroys it 3 s later, so the arrive methods calling this can
// finish on an object that still exists.
void Customer::handOver() {
  StopMove();
  gameObject().setActive(false);
  isActive = false;
  world().destroy(gameObject(), kHandOverRemoval);
}

void Customer::checkContent(std::vector<std::string>& problems) const {
  if (!myAgent) problems.push_back("Customer.myAgent is not set");
  if (!navObstacle) problems.push_back("Customer.navObstacle is not set");
  if (exitTargets.empty()) problems.push_back("Customer.exitTargets is empty");
  // Without an Animator there is nothing to ask for triggers, so the report ends here.
  if (!anim) {
    problems.push_back("Customer.anim is not set");
    return;
  }
  for (const char* trigger : {kRunTrigger, kIdleTrigger, kTextTrigger})
    if (!anim->hasParameter(trigger, AnimParamKind::Trigger))
      problems.push_back(std::string("the customer's Animator has no trigger \"") + trigger + "\"");
}

}  // namespace tw
