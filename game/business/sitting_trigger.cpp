// SittingTrigger: sitting down, the request icon, the lobby hand-over and a served request.
#include "game/business/sitting_trigger.h"

#include "engine/world/world.h"
#include "game/business/block.h"
#include "game/business/customer.h"
#include "game/business/registry.h"
#include "game/business/service_pay.h"
#include "game/business/spawn_manager.h"

namespace tw {

void SittingTrigger::Start() {
  block = gameObject().getComponentInParent<Block>();
  const GameObject* parent = gameObject().parent();
  const GameObject* grandparent = parent ? parent->parent() : nullptr;
  dataKey = (block ? block->gameObject().name() : std::string()) + " " +
            (grandparent ? grandparent->name() : "") + " " + gameObject().name();
  if (block) registry::append(block->waitingChairs, Ref<SittingTrigger>(this));
}

GameObject* SittingTrigger::GetAITarget() const { return gameObject().findChild(kSitTrigger); }

void SittingTrigger::SitDown() {
  isActive = true;
  if (person) person->setActive(true);
  if (block) {
    registry::remove(block->waitingChairs, this);
    block->usedChairs.emplace_back(this);
  }
  if (animator) animator->setInteger(kSitType, world().random().fromTo(0, kSitPoses - 1));
  if (customerType == CustomerType::FirstAid && virus) virus->setActive(true);
  showRequest();

  SpawnManager* spawner = SpawnManager::instance;
  const bool inLobby = spawner && block && block.get() == spawner->checkinLobbyBlock.get();
  if (customerType == CustomerType::FirstAid && inLobby)
    startSequence(WaitingForServices());
  else if (customerType == CustomerType::HairCut)
    startSequence(WaitingForGoingOn(spawner ? spawner->hairCutBlock : Ref<Block>()));
  else if (customerType == CustomerType::None && spawner &&
           spawner->afterCheckin == SpawnManager::AfterCheckin::ImmigrationGateOrLobby)
    startSequence(WaitingForDesk(spawner->immigrationBlock));
  else if (customerType == CustomerType::None)
    startSequence(WaitingForGoingOn(spawner ? spawner->hairWashBlock : Ref<Block>()));
}

void SittingTrigger::showRequest() {
  if (!requestTypeRoot) return;
  std::string icon;
  if (customerType == CustomerType::FastFood) {
    requestType = static_cast<RequestType>(world().random().fromTo(static_cast<int>(RequestType::Hamburger),
                                                                   static_cast<int>(RequestType::Donut)));
    icon = describeEnum(requestType).nameOf(static_cast<int>(requestType)).value_or("");
  } else {
    icon = describeEnum(customerType).nameOf(static_cast<int>(customerType)).value_or("");
  }
  if (GameObject* child = requestTypeRoot->findChild(icon)) child->setActive(true);
}

void SittingTrigger::hideRequests() {
  if (!requestTypeRoot) return;
  for (std::size_t i = 0; i < requestTypeRoot->childCount(); ++i) requestTypeRoot->child(i)->setActive(false);
}

glm::vec3 SittingTrigger::leavingPoint() const {
  return aiTarget ? aiTarget->position() : gameObject().position();
}

Task SittingTrigger::WaitingForGoingOn(Ref<Block> hairBlock) {
  co_await wait(kFirstLook);
  // A level without the hair room, or with the room still locked, has no place to wait for: the
  // customer goes on at once, and the route it is sent along takes it to an exit. Waiting for a
  // locked room would fill the lobby and stop the counter until the room is bought.
  while (hairBlock && hairBlock->isOpen() && registry::count(hairBlock->waitingBeds) == 0)
    co_await wait(kLookInterval);
  if (person) person->setActive(false);
  SpawnManager* spawner = SpawnManager::instance;
  if (Customer* next = spawner ? spawner->spawnFollowUp(leavingPoint()) : nullptr) {
    const bool toHairCut = hairBlock == spawner->hairCutBlock;
    if (toHairCut)
      next->GoToHairCutRoom();
    else
      next->GoToHairWashRoom();
  }
  hideRequests();
  co_await wait(kFreeAfterLeaving);
  freeSeat();
}

Task SittingTrigger::WaitingForDesk(Ref<Block> gate) {
  co_await wait(kFirstLook);
  // As for the hair rooms: without an open immigration area the traveller goes on at once, and
  // its route takes it out.
  while (gate && gate->isOpen() && registry::count(gate->waitingPolices) == 0) co_await wait(kLookInterval);
  if (person) person->setActive(false);
  SpawnManager* spawner = SpawnManager::instance;
  if (Customer* next = spawner ? spawner->spawnFollowUp(leavingPoint()) : nullptr)
    next->GoToImmigrationGate();
  hideRequests();
  co_await wait(kFreeAfterLeaving);
  freeSeat();
}

Task SittingTrigger::WaitingForServices() {
  co_await wait(kFirstLook);
  while (SpawnManager::instance && !SpawnManager::instance->servicesAreaHasRoom())
    co_await wait(kLookInterval);
  if (person) person->setActive(false);
  SpawnManager* spawner = SpawnManager::instance;
  if (Customer* next = spawner ? spawner->spawnFollowUp(leavingPoint()) : nullptr) next->GoToServicesArea();
  hideRequests();
  co_await wait(kFreeAfterLeaving);
  freeSeat();
}

void SittingTrigger::ServiceCustomerRequest(GameObject* worker) {
  // Served twice, the seat would go on the free list twice and take two customers.
  if (!isActive) return;
  if (psMoney) psMoney->play();
  payForService(world(), kMinPay, kMaxPay, worker == nullptr);
  if (person) person->setActive(false);
  if (SpawnManager* spawner = SpawnManager::instance) {
    if (Customer* next = spawner->spawnFollowUp(leavingPoint())) {
      // A patched-up traveller takes a hotel room if one is free; without rooms it leaves.
      if (customerType == CustomerType::FirstAid)
        next->GoToRoomOrExit();
      else
        next->Checkout();
    }
  }
  hideRequests();
  freeSeat();
}

void SittingTrigger::freeSeat() {
  if (block) {
    registry::append(block->waitingChairs, Ref<SittingTrigger>(this));
    registry::remove(block->usedChairs, this);
  }
  isActive = false;
}

void SittingTrigger::checkContent(std::vector<std::string>& problems) const {
  if (!GetAITarget()) problems.push_back("the seat has no child named \"SitTrigger\"");
  if (!person) problems.push_back("SittingTrigger.person is not set");
  if (!aiTarget) problems.push_back("SittingTrigger.aiTarget is not set");
}

}  // namespace tw
