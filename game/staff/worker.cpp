// Worker: its choice of errand, the errands, the matching rules and its stations.
#include "game/staff/worker.h"

#include <vector>

#include "engine/world/world.h"
#include "game/business/block.h"
#include "game/business/carry_person.h"
#include "game/business/customer.h"
#include "game/business/registry.h"
#include "game/business/sitting_trigger.h"
#include "game/shell/carry_holder.h"
#include "game/staff/kind_names.h"

namespace tw {

namespace {
using Kind = Worker::CarryObjType;

// An index out of range gives null, and so does an empty list, so the errands can pass a random
// index without first testing for entries. Callers must still test the result.
template <class T>
T* pickAt(std::vector<Ref<T>>& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size()
             ? list[static_cast<std::size_t>(index)].get()
             : nullptr;
}
}  // namespace

std::string Worker::nameOf(CarryObjType kind) { return kind_names::nameOf(kind); }

// An unknown name and "None" are both refused with carryType left as it was, so after a true
// result carrying() holds.
bool Worker::setCarryTypeByName(std::string_view kind) {
  const std::optional<CarryObjType> named = kind_names::named<CarryObjType>(kind);
  if (!named || *named == CarryObjType::None) return false;
  carryType = *named;
  return true;
}

float Worker::itemStepFor(std::string_view kind) const {
  // The thin tools stack closer than the boxes and plates.
  if (kind == "Surgery") return 0.12f;
  if (kind == "ToothBrush") return 0.08f;
  if (kind == "Pliers") return 0.06f;
  return kItemStep;
}

// --- Serving a bed ---------------------------------------------------------------------------

void Worker::FinishMedicate() {
  if (GameObject* item = carryStack().pop()) world().destroy(*item);
  // Cleared before deciding again: the walk in NavBringMedicateToolToBed stops while this is set,
  // so an errand to the next bed would end at once in Idle.
  isMedicating = false;
  ThinkAndNext();
}

void Worker::beginServing() {
  isMedicating = true;
  Idle();
}

void Worker::stopServing() { isMedicating = false; }

// --- The matching rules ----------------------------------------------------------------------

bool Worker::IsCarryingPerson() const { return nameOf(carryType).starts_with("Person"); }

// A type outside these three leaves carryType unchanged.
void Worker::SetCarryTypeByCustomer(CustomerType type) {
  switch (type) {
    case CustomerType::Restaurant:
      carryType = Kind::Person_Restaurant;
      break;
    case CustomerType::FirstAid:
      carryType = Kind::Person_Virus;
      break;
    case CustomerType::Security:
      carryType = Kind::Person_Security;
      break;
    default:
      break;
  }
}

// These pairs must match those in SetCarryTypeByCustomer. With maxPerson above 1, a pair missing
// here would keep a worker from lifting a second person of the kind it already carries.
bool Worker::CompareCarryTypeWithCustomer(CustomerType type) const {
  return (type == CustomerType::Restaurant && carryType == Kind::Person_Restaurant) ||
         (type == CustomerType::FirstAid && carryType == Kind::Person_Virus) ||
         (type == CustomerType::Security && carryType == Kind::Person_Security);
}

bool Worker::IsCorrectBed(Bed::BedType type) const {
  return (type == Bed::BedType::Virus && carryType == Kind::Person_Virus) ||
         (type == Bed::BedType::Restaurant && carryType == Kind::Person_Restaurant);
}

// Each waiting bed is one entry in the draw, not each kind of request: if two of three beds ask
// for Drug, Drug holds two of the three entries. Beds already being served are left out.
Bed::RequestType Worker::GetSickTypeFromBed() const {
  if (!block) return Bed::RequestType::None;
  std::vector<Bed*> waiting;
  for (const Ref<Bed>& bed : block->medicatingBeds)
    if (bed && bed->isFull && !bed->isMedicating) waiting.push_back(bed.get());
  // The list is indexed unchecked below, so an empty one has to return here.
  if (waiting.empty()) return Bed::RequestType::None;
  return waiting[static_cast<std::size_t>(randomIndex(waiting.size()))]->requestType;
}

GameObject* Worker::GetMedicateToolBySickType(Bed::RequestType request) const {
  if (!block) return nullptr;
  const std::string name = kind_names::nameOf(request);
  for (const Ref<GameObject>& point : block->objTargets)
    if (point && point->name() == name) return point.get();
  return nullptr;
}

// A bed that is already being served still counts as asking. The walk to it ends at once, but the
// item is not reported as unwanted.
Bed* Worker::GetBedByCarryType() const {
  if (!block) return nullptr;
  const std::string carried = nameOf(carryType);
  std::vector<Bed*> asking;
  for (const Ref<Bed>& bed : block->medicatingBeds)
    if (bed && kind_names::nameOf(bed->requestType) == carried) asking.push_back(bed.get());
  if (asking.empty()) return nullptr;
  return asking[static_cast<std::size_t>(randomIndex(asking.size()))];
}

// --- The choice ------------------------------------------------------------------------------

bool Worker::GetTarget() {
  // The supply point of an earlier errand is forgotten: kept, passing that station on another
  // errand would pick up an item nobody asked for, which the agent then holds for as long as
  // anyone is waiting, and an area with one agent would stop for good.
  currNavTarget.clear();
  if (!block) return false;
  const std::size_t freeBeds = registry::count(block->waitingBeds);
  const std::size_t occupiedBeds = registry::count(block->medicatingBeds);
  // Persons come first because they make carrying() true as well; tested later, they would be
  // handled as items. With no free bed no errand starts and the person stays in hand.
  if (carrying() && IsCarryingPerson()) {
    if (freeBeds == 0) return false;
    startErrand(NavBringCustomerToBed());
    return true;
  }
  if (carrying()) {
    startErrand(occupiedBeds > 0 && !heldInVain() ? NavBringMedicateToolToBed() : NavThrowMedicateTool());
    return true;
  }
  // Persons are fetched only while free beds are in the majority. With three beds, 3 free to 0 and
  // 2 to 1 send the worker for a person; at 1 to 2 it fetches an item instead.
  if (freeBeds > occupiedBeds) {
    if (registry::count(block->usedChairs) > 0) {
      startErrand(NavTakeCustomerFromChairs());
      return true;
    }
    if (registry::count(block->waitingCustomers) > 0) {
      startErrand(NavTakeCustomerFromReceptionDesk());
      return true;
    }
  }
  // Also reached when free beds are in the majority but nobody is seated or waiting.
  if (occupiedBeds >= 1) {
    startErrand(NavTakeMedicateTool());
    return true;
  }
  return false;
}

// --- Errands ---------------------------------------------------------------------------------

Task Worker::NavTakeCustomerFromChairs() {
  // The errands use block untested because GetTarget starts them only after checking it.
  Ref<SittingTrigger> chair(pickAt(block->usedChairs, randomIndex(block->usedChairs.size())));
  if (chair && chair->isActive) Run();
  const TargetFn to = [chair] { return chair ? chair->GetAITarget() : nullptr; };
  // The lifting itself happens in liftSeatedPerson, when the worker enters the seat's volume. This
  // test only ends the walk, once the hands are full or the seat is no longer active.
  const TestFn goOn = [this, chair] { return chair && chair->isActive && carriedCount() < maxPerson; };
  co_await walkWhile(to, goOn);
  ThinkAndNext();
}

Task Worker::NavTakeCustomerFromReceptionDesk() {
  Ref<Customer> customer(pickAt(block->waitingCustomers, randomIndex(block->waitingCustomers.size())));
  if (customer && customer->isActive) Run();
  const TargetFn to = [customer] { return customer ? &customer->gameObject() : nullptr; };
  // Nothing is lifted at the desk itself. The walk ends when the customer turns inactive, or when
  // a person lifted from a seat on the way fills the hands.
  const TestFn goOn = [this, customer] {
    return customer && customer->isActive && carriedCount() < maxPerson;
  };
  co_await walkWhile(to, goOn);
  ThinkAndNext();
}

Task Worker::NavBringCustomerToBed() {
  // Any free bed, whatever its type: a person carried to a bed of the wrong kind waits there.
  Ref<Bed> bed(pickAt(block->waitingBeds, randomIndex(block->waitingBeds.size())));
  if (bed && !bed->isFull) Run();
  const TargetFn to = [bed] { return bed ? bed->GetAITarget() : nullptr; };
  // The bed may be filled by this worker, through layPersonOnBed, or by another one. In the second
  // case the person is still in hand and the next decision looks for another bed.
  const TestFn goOn = [bed] { return bed && !bed->isFull; };
  co_await walkWhile(to, goOn);
  ThinkAndNext();
}

Task Worker::NavTakeMedicateTool() {
  const Bed::RequestType request = GetSickTypeFromBed();
  // GetTarget counts every occupied bed, GetSickTypeFromBed only those nobody serves. With a
  // single occupied bed already in service there is nothing to fetch, so the worker decides again.
  if (request == Bed::RequestType::None) {
    ThinkAndNext();
    co_return;
  }
  Ref<GameObject> point(GetMedicateToolBySickType(request));
  if (point) {
    // Set before the walk starts, because stayInStation passes this name to the pick-up to tell
    // the wanted station from others on the way.
    currNavTarget = point->name();
    Run();
  }
  const TargetFn to = [point] { return point.get(); };
  const TestFn goOn = [this, point] { return point && carriedCount() < maxObject; };
  co_await walkWhile(to, goOn);
  ThinkAndNext();
}

Task Worker::NavBringMedicateToolToBed() {
  Ref<Bed> bed(GetBedByCarryType());
  if (!bed) {
    // Reported before deciding again, since GetTarget consults heldInVain to choose between a bed
    // and a bin.
    noOneAsksForIt();
    ThinkAndNext();
    co_return;
  }
  someoneAsksForIt();
  if (bed->isFull && !bed->isMedicating) Run();
  const TargetFn to = [bed] { return bed ? bed->GetAITarget() : nullptr; };
  // Its hands emptied on the way (a bin it passed took the item), a worker that walked on would
  // stand at the bed until someone else served it, and in an area it staffs alone nobody would:
  // it decides again, and fetches the item anew while the bed still asks for it.
  const TestFn goOn = [this, bed] {
    return bed && bed->isFull && !bed->isMedicating && !isMedicating && !listCarry.empty();
  };
  co_await walkWhile(to, goOn);
  // Serving: the bed holds the worker until it completes.
  if (isMedicating) {
    // serveAtBed raised the flag during the walk. No new decision is made here, as it would take
    // the worker away from the bed; FinishMedicate or leaveBed makes it later.
    Idle();
    co_return;
  }
  ThinkAndNext();
}

// --- Stations --------------------------------------------------------------------------------

void Worker::enterStation(GameObject& volume) {
  const std::string& name = volume.name();
  if (name == Bed::kPut2BedTrigger) return layPersonOnBed(volume);
  if (name == kSitTrigger) return liftSeatedPerson(volume);
}

// Runs for as long as the worker stands inside, not just on entry, so a request or an errand that
// begins while it is already there still takes effect.
void Worker::stayInStation(GameObject& volume) {
  if (volume.name() == Bed::kMedicateTrigger) serveAtBed(volume);
  pickUpAtSupplyStation(volume, std::string_view(currNavTarget));
}

void Worker::exitStation(GameObject& volume) {
  if (volume.name() == Bed::kMedicateTrigger) leaveBed(volume);
}

void Worker::layPersonOnBed(GameObject& volume) {
  Bed* bed = volume.getComponentInParent<Bed>();
  if (!bed || listCarry.empty() || !IsCorrectBed(bed->bedType) || bed->isFull) return;
  // One person leaves the stack per bed; any others stay in hand for the next decision.
  if (GameObject* person = carryStack().pop()) world().destroy(*person);
  bed->LayPerson();
  ThinkAndNext();
}

void Worker::liftSeatedPerson(GameObject& volume) {
  SittingTrigger* chair = volume.getComponentInParent<SittingTrigger>();
  if (!chair || !chair->isActive) return;
  const CustomerType type = chair->customerType;
  if (type != CustomerType::Restaurant && type != CustomerType::FirstAid) return;
  // carryType describes the whole stack, so persons of different kinds cannot be carried together.
  if (carrying() && !CompareCarryTypeWithCustomer(type)) return;
  if (carriedCount() >= maxPerson) return;
  // Without its template the person could not be carried: the seat keeps it.
  GameObject* personTemplate = carryTemplate(kPersonTemplate);
  if (!personTemplate) return;
  GameObject& person = carryStack(kPersonStep).pushUpright(carryHolder.get(), *personTemplate);
  // carrying() and the bed matching read carryType, not the stack, so it has to change together
  // with the push.
  SetCarryTypeByCustomer(type);
  if (type == CustomerType::FirstAid)
    if (auto* looks = person.getComponent<CarryPerson>(); looks && looks->virus)
      looks->virus->setActive(true);
  person.setActive(true);
  // The seated figure is hidden, not destroyed; what the worker carries is a separate object made
  // from the template.
  if (chair->person) chair->person->setActive(false);
  if (chair->requestTypeRoot)
    for (std::size_t i = 0; i < chair->requestTypeRoot->childCount(); ++i)
      chair->requestTypeRoot->child(i)->setActive(false);
  chair->freeSeat();
  ThinkAndNext();
}

void Worker::serveAtBed(GameObject& volume) {
  // Every physics step in the volume: the empty-handed look no further.
  if (listCarry.empty()) return;
  Bed* bed = volume.getComponentInParent<Bed>();
  if (!bed || !bed->isFull || bed->isMedicated || bed->isMedicating) return;
  if (nameOf(carryType) != kind_names::nameOf(bed->requestType)) return;
  // Raised before the call, so that whatever the bed sets through BedServer during StartMedicate
  // is not overwritten afterwards.
  isMedicating = true;
  bed->StartMedicate(&gameObject());
}

void Worker::leaveBed(GameObject& volume) {
  isMedicating = false;
  if (Bed* bed = volume.getComponentInParent<Bed>()) bed->StopMedicate();
  // An item still in hand means there is more to do. After a completed service with a single item,
  // FinishMedicate has already removed it and decided.
  if (!listCarry.empty()) ThinkAndNext();
}

void Worker::checkContent(std::vector<std::string>& problems) const {
  StaffAgent::checkContent(problems);
  const auto* holder = gameObject().getComponentInChildren<CarryHolder>(true);
  // Without this template liftSeatedPerson refuses every person. A missing holder is not reported
  // by this check.
  if (holder && !holder->gameObject().findChild(kPersonTemplate))
    problems.push_back("the Worker's carry holder has no hidden template \"Person\"");
}

}  // namespace tw
