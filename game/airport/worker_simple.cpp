// WorkerSimple: its choice of errand, the errands and the hand-over at a desk.
#include "game/airport/worker_simple.h"

#include "game/business/block.h"
#include "game/business/customer.h"
#include "game/business/officer.h"
#include "game/business/police.h"
#include "game/business/registry.h"
#include "game/shell/carry_holder.h"
#include "game/staff/kind_names.h"

namespace tw {

std::string WorkerSimple::carryTypeName() const { return kind_names::nameOf(carryType); }

bool WorkerSimple::setCarryTypeByName(std::string_view kind) {
  const std::optional<CarryObjType> named = kind_names::named<CarryObjType>(kind);
  if (!named || *named == CarryObjType::None) return false;
  carryType = *named;
  return true;
}

bool WorkerSimple::GetTarget() {
  if (!block) return false;
  const bool anyWaiting = registry::count(block->waitingCustomers) > 0;
  if (carrying()) {
    startErrand(anyWaiting ? NavBringObjectToCustomer() : NavThrowMedicateTool());
    return true;
  }
  if (!anyWaiting) return false;
  startErrand(NavTakeObject());
  return true;
}

Task WorkerSimple::NavTakeObject() {
  if (block->objTargets.empty()) {
    ThinkAndNext();
    co_return;
  }
  Ref<GameObject> point = block->objTargets.front();
  if (point) Run();
  const TargetFn to = [point] { return point.get(); };
  const TestFn goOn = [this, point] { return point && carriedCount() < maxObject; };
  co_await walkWhile(to, goOn);
  ThinkAndNext();
}

Task WorkerSimple::NavBringObjectToCustomer() {
  std::vector<Ref<Customer>>& waiting = block->waitingCustomers;
  Ref<Customer> customer = waiting.empty() ? Ref<Customer>() : waiting[randomIndex(waiting.size())];
  if (!customer) {
    ThinkAndNext();
    co_return;
  }
  if (customer->status != Customer::kNoIssue) Run();
  // A customer waiting at a desk stands still, a disc the agent is steered round: walking at the
  // customer, the agent would circle it and never reach the desk. It goes to the desk's staff
  // side instead.
  const TargetFn to = [customer]() -> GameObject* {
    if (!customer) return nullptr;
    if (Police* desk = customer->myPolice.get())
      if (GameObject* staffSide = desk->gameObject().findChild(kOfficerTrigger)) return staffSide;
    return &customer->gameObject();
  };
  const TestFn goOn = [customer] { return customer && customer->status != Customer::kNoIssue; };
  co_await walkWhile(to, goOn);
  ThinkAndNext();
}

void WorkerSimple::enterStation(GameObject& volume) {
  if (volume.name() == kOfficerTrigger) handOverPassport(volume);
}

void WorkerSimple::stayInStation(GameObject& volume) { pickUpAtSupplyStation(volume, std::nullopt); }

void WorkerSimple::handOverPassport(GameObject& volume) {
  if (carryType != CarryObjType::Passport) return;
  // Each desk takes the passport itself and then tells the agent to give it up.
  if (Officer* officer = volume.getComponentInParent<Officer>()) {
    if (officer->isMissingPartport) officer->ResolveIssue(&gameObject());
    return;
  }
  if (Police* desk = volume.getComponentInParent<Police>())
    if (desk->holdsSecurityCase()) desk->ResolveIssue(&gameObject());
}

void WorkerSimple::checkContent(std::vector<std::string>& problems) const {
  StaffAgent::checkContent(problems);
  // Without it the agent stands at the passport station for ever and never carries one.
  const auto* holder = gameObject().getComponentInChildren<CarryHolder>(true);
  if (holder && !holder->gameObject().findChild(kPassportTemplate))
    problems.push_back("the WorkerSimple's carry holder has no hidden template \"Passport\"");
}

}  // namespace tw
