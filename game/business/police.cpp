// Police: registering on the free desks, the 2 s inspection, flagging and resolving a case.
#include "game/business/police.h"

#include "engine/world/world.h"
#include "game/business/block.h"
#include "game/business/customer.h"
#include "game/business/customer_type.h"
#include "game/business/passport_bearer.h"
#include "game/business/registry.h"
#include "game/business/service_pay.h"

namespace tw {

void Police::Start() {
  block = gameObject().getComponentInParent<Block>();
  dataKey = (block ? block->gameObject().name() : std::string()) + " " + gameObject().name();
  backOnFreeDesks();
}

GameObject* Police::GetAITarget() const { return gameObject().findChild(kAITarget); }

void Police::backOnFreeDesks() {
  if (block) registry::append(block->waitingPolices, Ref<Police>(this));
}

void Police::Work(Customer& customer) {
  if (typingFx) typingFx->play();
  // Two inspections at once would both judge, the second a customer already sent on.
  if (inspection_) stopSequence(inspection_);
  inspection_ = startSequence(Inspect(&customer));
}

Task Police::Inspect(Ref<Customer> customer) {
  co_await wait(kInspection);
  inspection_ = {};
  if (typingFx) typingFx->stop();
  // A customer gone meanwhile leaves nothing to hold the desk for.
  if (!customer) {
    backOnFreeDesks();
    co_return;
  }
  Judge(*customer, world().random().fromTo(1, kDrawHigh));
}

void Police::Judge(Customer& customer, int draw) {
  customer.isActive = true;
  ++inspections;
  if (draw > kFlaggedUpTo) {
    customer.GoToServicesArea();
    backOnFreeDesks();
    return;
  }
  ++flagged;
  customer.myPolice = this;
  customer.status = kSecurityStatus;
  customer.customerType = CustomerType::Security;
  if (customer.issueTypeRoot)
    if (GameObject* marker = customer.issueTypeRoot->findChild(kSecurityIssue)) marker->setActive(true);
  securityCase = &customer;
  holdingCase_ = true;
  if (block) registry::append(block->waitingCustomers, Ref<Customer>(&customer));
}

void Police::ResolveIssue(GameObject* bearer) {
  if (!holdingCase_) return;
  Customer* customer = securityCase.get();
  securityCase = nullptr;
  holdingCase_ = false;
  ++resolved;
  if (!customer) {
    // The customer went meanwhile: the desk is free again, but there was nobody to pay for.
    backOnFreeDesks();
    return;
  }
  if (block) registry::remove(block->waitingCustomers, customer);
  customer->ResetIssues();
  customer->customerType = CustomerType::None;
  customer->myPolice = nullptr;
  customer->GoToServicesArea();
  backOnFreeDesks();
  if (bearer)
    if (PassportBearer* agent = bearer->getComponent<PassportBearer>()) agent->passportTaken();
  if (psMoney) psMoney->play();
  payForService(world(), kMinPay, kMaxPay, bearer == nullptr);
}

void Police::PlayerArrives() {
  if (playerHandOver_) stopSequence(playerHandOver_);
  playerHandOver_ = startSequence(PlayerHandsOver());
}

void Police::PlayerLeaves() {
  if (playerHandOver_) stopSequence(playerHandOver_);
  playerHandOver_ = {};
}

Task Police::PlayerHandsOver() {
  // A player who stays on is counted from the moment a case is there to resolve.
  double stood = 0.0;
  while (stood < kPlayerHandOver - 1e-9) {
    const double before = world().time().time;
    co_await wait(kPlayerLook);
    stood = holdingCase_ ? stood + (world().time().time - before) : 0.0;
  }
  playerHandOver_ = {};
  ResolveIssue(nullptr);
}

void Police::checkContent(std::vector<std::string>& problems) const {
  if (!GetAITarget()) problems.push_back("the police desk has no child named \"AI target\"");
  if (!gameObject().findChild("SecurityTrigger"))
    problems.push_back("the police desk has no child named \"SecurityTrigger\"");
  if (!gameObject().findChild(kOfficerTrigger))
    problems.push_back("the police desk has no child named \"OfficerTrigger\"");
}

}  // namespace tw
