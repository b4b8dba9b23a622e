// WorkerFlex: its choice of errand, the errands and the hand-over at the seat.
#include "game/staff/worker_flex.h"

#include <vector>

#include "game/business/block.h"
#include "game/business/registry.h"
#include "game/staff/kind_names.h"

namespace tw {

std::string WorkerFlex::carryTypeName() const { return kind_names::nameOf(carryType); }

bool WorkerFlex::setCarryTypeByName(std::string_view kind) {
  const std::optional<CarryObjType> named = kind_names::named<CarryObjType>(kind);
  if (!named || *named == CarryObjType::None) return false;
  carryType = *named;
  return true;
}

GameObject* WorkerFlex::GetObjectByRequestType(std::string_view requestType) const {
  if (!block) return nullptr;
  for (const Ref<GameObject>& point : block->objTargets)
    if (point && point->name() == requestType) return point.get();
  return nullptr;
}

SittingTrigger* WorkerFlex::GetSitTriggerByCarryType() const {
  if (!block) return nullptr;
  const std::string carried = carryTypeName();
  std::vector<SittingTrigger*> asking;
  for (const Ref<SittingTrigger>& chair : block->usedChairs)
    if (chair && kind_names::nameOf(chair->requestType) == carried) asking.push_back(chair.get());
  if (asking.empty()) return nullptr;
  return asking[static_cast<std::size_t>(randomIndex(asking.size()))];
}

bool WorkerFlex::GetTarget() {
  // The supply point of an earlier errand is forgotten: kept, passing that station on another
  // errand would pick up an item nobody asked for, which the agent then holds for as long as
  // anyone is waiting, and an area with one agent would stop for good.
  currNavTarget.clear();
  if (!block) return false;
  const bool anySeated = registry::count(block->usedChairs) > 0;
  if (carrying()) {
    startErrand(anySeated && !heldInVain() ? NavBringObjectToCustomer() : NavThrowMedicateTool());
    return true;
  }
  if (!anySeated) return false;
  startErrand(NavTakeObject());
  return true;
}

Task WorkerFlex::NavTakeObject() {
  SittingTrigger* chair =
      block->usedChairs.empty()
          ? nullptr
          : block->usedChairs[static_cast<std::size_t>(randomIndex(block->usedChairs.size()))].get();
  if (block->objTargets.empty() || !chair) {
    ThinkAndNext();
    co_return;
  }
  Ref<GameObject> point(GetObjectByRequestType(kind_names::nameOf(chair->requestType)));
  if (point) {
    currNavTarget = point->name();
    Run();
  }
  const TargetFn to = [point] { return point.get(); };
  const TestFn goOn = [this, point] { return point && carriedCount() < maxObject; };
  co_await walkWhile(to, goOn);
  ThinkAndNext();
}

Task WorkerFlex::NavBringObjectToCustomer() {
  Ref<SittingTrigger> chair(GetSitTriggerByCarryType());
  if (!chair) {
    noOneAsksForIt();
    ThinkAndNext();
    co_return;
  }
  someoneAsksForIt();
  if (chair->isActive) Run();
  const TargetFn to = [chair] { return chair ? chair->GetAITarget() : nullptr; };
  const TestFn goOn = [chair] { return chair && chair->isActive; };
  co_await walkWhile(to, goOn);
  ThinkAndNext();
}

void WorkerFlex::enterStation(GameObject& volume) {
  if (volume.name() == kSitTrigger) handOverDish(volume);
}

void WorkerFlex::stayInStation(GameObject& volume) {
  pickUpAtSupplyStation(volume, std::string_view(currNavTarget));
}

void WorkerFlex::handOverDish(GameObject& volume) {
  SittingTrigger* chair = volume.getComponentInParent<SittingTrigger>();
  if (!chair || !chair->isActive || listCarry.empty()) return;
  // A seat is chosen by its dish whoever sits there, but only a fast-food customer takes it.
  if (chair->customerType != CustomerType::FastFood) return;
  if (carryTypeName() != kind_names::nameOf(chair->requestType)) return;
  chair->ServiceCustomerRequest(&gameObject());
  FinishDeliverObj();
}

}  // namespace tw
