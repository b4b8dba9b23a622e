// Officer: registering at the counter, the 1.5 s check-in, resolving and sending the customer on.
#include "game/business/officer.h"

#include <algorithm>

#include "engine/world/world.h"
#include "game/business/block.h"
#include "game/business/customer.h"
#include "game/business/passport_bearer.h"
#include "game/business/registry.h"
#include "game/business/service_pay.h"
#include "game/business/spawn_manager.h"

namespace tw {

void Officer::Start() {
  block = gameObject().getComponentInParent<Block>();
  dataKey = (block ? block->gameObject().name() : std::string()) + " " + gameObject().name();
  if (block) registry::append(block->waitingOfficers, Ref<Officer>(this));
}

GameObject* Officer::GetAITarget() const { return gameObject().findChild(kAITarget); }

void Officer::Work(Customer& customer) {
  cancelWork = false;
  if (anim) anim->setBool(kWorkBool, true);
  if (typingFx) typingFx->play();
  // Two check-ins at once would both end in a resolve, the second for a customer already sent on.
  if (checkIn_) stopSequence(checkIn_);
  checkIn_ = startSequence(CheckIn(&customer));
}

Task Officer::CheckIn(Ref<Customer> customer) {
  currCustomer = customer;
  // Each step ends at its moment counted from the start, not 0.05 s after the frame that woke
  // the last one: a wait ends on a frame boundary, and at 30 frames a second thirty waits of
  // 0.05 s would type for 2 s. Counted in whole steps of a twentieth: 30 x 0.05 is not exactly
  // 1.5, 30 / 20 is.
  const double start = world().time().time;
  const double stepsPerSecond = 1.0 / kTypingStep;
  for (int step = 1; step <= kTypingSteps && !cancelWork; ++step)
    co_await wait(std::max(0.0, start + step / stepsPerSecond - world().time().time));
  checkIn_ = {};
  if (cancelWork) co_return;
  if (typingFx) typingFx->stop();
  if (anim) anim->setBool(kWorkBool, false);
  if (customer) {
    customer->isActive = true;
    isMissingPartport = true;
    if (block) registry::append(block->waitingCustomers, customer);
  }
  ResolveIssue(nullptr);
}

void Officer::CancelWork() {
  if (typingFx) typingFx->stop();
  cancelWork = true;
}

void Officer::ResolveIssue(GameObject* worker) {
  Customer* customer = currCustomer.get();
  if (!customer) return;
  if (block) {
    registry::append(block->waitingOfficers, Ref<Officer>(this));
    registry::remove(block->waitingCustomers, customer);
  }
  isMissingPartport = false;
  customer->ResetIssues();
  sendOn(*customer);
  // The officer's own check-in takes nothing from the player: what the player carries has
  // nothing to do with the desk.
  if (worker) takePassportFrom(*worker);
  if (psMoney) psMoney->play();
  payForService(world(), kMinPay, kMaxPay, worker == nullptr);
  currCustomer = nullptr;
}

void Officer::sendOn(Customer& customer) {
  SpawnManager* spawner = SpawnManager::instance;
  if (spawner && spawner->afterCheckin == SpawnManager::AfterCheckin::ImmigrationGateOrLobby) {
    customer.GoToImmigrationGateOrCheckinLobby();
    return;
  }
  if (spawner && spawner->hairWashBlock && registry::count(spawner->hairWashBlock->waitingBeds) > 0)
    customer.GoToHairWashRoom();
  else
    customer.GoToCheckinLobby();
}

void Officer::takePassportFrom(GameObject& worker) {
  if (PassportBearer* agent = worker.getComponent<PassportBearer>()) agent->passportTaken();
}

void Officer::checkContent(std::vector<std::string>& problems) const {
  if (!GetAITarget()) problems.push_back("the officer has no child named \"AI target\"");
  if (!anim) {
    problems.push_back("Officer.anim is not set");
  } else if (!anim->hasParameter(kWorkBool, AnimParamKind::Bool)) {
    problems.push_back("the officer's Animator has no bool parameter \"Work\"");
  }
}

}  // namespace tw
