// EggCustomer: the walk to a spot, taking eggs, checkout, payment and removal at the exit.
#include "game/eggfarm/egg_customer.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "engine/world/world.h"
#include "game/eggfarm/ai_target.h"
#include "game/eggfarm/egg.h"
#include "game/eggfarm/egg_block.h"
#include "game/eggfarm/egg_customer_manager.h"
#include "game/eggfarm/shelf_box.h"
#include "game/kit/carry_stack.h"
#include "game/shell/carry_holder.h"
#include "game/shell/money_group.h"

namespace tw {

namespace {
constexpr std::string_view kTriggerTag = "Trigger";
constexpr std::string_view kTriggerAreaTag = "TriggerArea";
constexpr const char* kRunTrigger = "Run";
constexpr const char* kIdleTrigger = "Idle";
constexpr const char* kCarryBool = "Carry";
constexpr const char* kRunState = "Run";

constexpr double kWaitForEggs = 1.0;
constexpr float kTakeJumpHeight = 0.5f;
constexpr float kTakeJumpTime = 0.15f;
constexpr double kTakeInterval = 0.16;
constexpr double kBillInterval = 0.1;
constexpr float kCheckinScale = 1.3f;
constexpr float kCheckinGrowTime = 0.25f;
constexpr float kCheckinShrinkTime = 0.15f;

int priceOf(const GameObject& egg) {
  const Egg* e = egg.getComponent<Egg>();
  return e ? e->GetPrice() : 1;
}
}  // namespace

void EggCustomer::Awake() { customerManager = EggCustomerManager::instance; }

void EggCustomer::Start() {
  if (myAgent) myAgent->speed = kStartSpeed;
  if (const CarryHolder* holder = gameObject().getComponentInChildren<CarryHolder>(true))
    carryHolder = &holder->gameObject();
  requestEggAmount = world().random().fromTo(kMinRequest, kMaxRequest);
  GoToShelfBox();
}

void EggCustomer::OnDestroy() {
  // A customer removed before it paid (taken away, or an exit reached without crossing the pay
  // point) would otherwise keep its spot reserved for good.
  giveBackTarget();
}

// --- Walking ---------------------------------------------------------------------------------

void EggCustomer::moveTo(glm::vec3 point) {
  // The obstacle goes off first: an agent on the same object stands out of the crowd while it
  // is on.
  if (navObstacle) navObstacle->setEnabled(false);
  if (myAgent) {
    myAgent->setEnabled(true);
    myAgent->setDestination(point);
    myAgent->resume();
  }
  if (anim) anim->setTrigger(kRunTrigger);
}

void EggCustomer::stopMoving() {
  if (myAgent) {
    myAgent->stop();
    myAgent->setEnabled(false);
  }
  if (navObstacle) navObstacle->setEnabled(true);
  if (anim) anim->setTrigger(kIdleTrigger);
}

void EggCustomer::GoToShelfBox() {
  EggCustomerManager* manager = customerManager ? customerManager.get() : EggCustomerManager::instance;
  // The manager sends a customer in only while a spot is free, and the customer chooses one in
  // its first frame; without a free spot it simply stays where it is.
  AITarget* target = manager ? manager->takeRandomTarget() : nullptr;
  if (!target) return;
  currentAITarget = target;
  targetGivenBack_ = false;
  walkingToSpot_ = true;
  moveTo(target->gameObject().position());
}

void EggCustomer::Checkout() {
  walkingToSpot_ = false;
  Ref<GameObject> exit;
  if (!exitTargets.empty())
    exit = exitTargets[static_cast<std::size_t>(
        world().random().fromTo(0, static_cast<int>(exitTargets.size()) - 1))];
  if (anim) anim->setTrigger(kRunTrigger);
  if (myAgent) myAgent->speed *= kCheckoutSpeedFactor;
  if (exit) moveTo(exit->position());
  if (customerManager) customerManager->spawnCount -= 1;
  if (info) info->setActive(false);
}

// --- Trigger volumes -------------------------------------------------------------------------

void EggCustomer::OnTriggerEnter(Collider& collider) {
  GameObject& volume = collider.gameObject();
  if (volume.compareTag(kTriggerAreaTag)) {
    if (volume.name() == kCheckin) scaleTo(volume, kCheckinScale, kCheckinGrowTime);
    return;
  }
  if (!volume.compareTag(kTriggerTag)) return;
  const AITarget* spot = volume.getComponent<AITarget>();
  // The spot is recognised by the reservation itself, so two spots that happen to share a key
  // (same names under different shelves of one group) are never mistaken for each other; and
  // only on the way to it, so a walk out across it does not stop the customer a second time.
  if (spot && walkingToSpot_ && currentAITarget == spot) arriveAtSpot(volume);
  if (volume.name() == kPayTrigger) crossPayPoint(volume);
  if (volume.name() == kExitTrigger) leaveAtExit();
}

void EggCustomer::OnTriggerExit(Collider& collider) {
  GameObject& volume = collider.gameObject();
  if (volume.compareTag(kTriggerAreaTag)) {
    scaleTo(volume, 1.0f, kCheckinShrinkTime);
    return;
  }
  if (!volume.compareTag(kTriggerTag)) return;
  if (anim && anim->currentStateName() != kRunState) anim->setTrigger(kRunTrigger);
}

void EggCustomer::arriveAtSpot(GameObject& volume) {
  walkingToSpot_ = false;
  stopMoving();
  ShelfBox* shelf = volume.getComponentInParent<ShelfBox>();
  if (shelf) {
    // Facing it upright: the shelf's height does not tilt the customer.
    glm::vec3 facing = shelf->gameObject().position();
    facing.y = gameObject().position().y;
    if (glm::distance(facing, gameObject().position()) > 1e-4f) gameObject().lookAt(facing);
  }
  showAmount();
  if (info) info->setActive(true);
  startSequence(WaitForEggs(shelf));
}

void EggCustomer::crossPayPoint(GameObject& volume) {
  const EggBlock* block = volume.getComponentInParent<EggBlock>();
  if (count <= 0 || !block || !block->moneyGroup || isPaid) return;
  if (moneyEffect) {
    moneyEffect->gameObject().setActive(true);
    moneyEffect->play();
  }
  paying_ = startSequence(Pay(block->moneyGroup));
  giveBackTarget();
}

void EggCustomer::leaveAtExit() {
  // A payment still running is settled at once: the exit never swallows bills already owed.
  if (paying_) stopSequence(paying_);
  paying_ = {};
  for (; billsDue_ > 0; --billsDue_)
    if (payPile_) payPile_->AddToLast();
  world().destroy(gameObject());
}

void EggCustomer::giveBackTarget() {
  if (targetGivenBack_ || !currentAITarget) return;
  EggCustomerManager* manager = customerManager ? customerManager.get() : EggCustomerManager::instance;
  if (!manager) return;
  manager->addFreeTarget(*currentAITarget);
  targetGivenBack_ = true;
}

// --- Taking eggs -----------------------------------------------------------------------------

Task EggCustomer::WaitForEggs(Ref<ShelfBox> shelf) {
  while (true) {
    co_await wait(kWaitForEggs);
    if (count >= requestEggAmount) break;
    // A shelf that is gone is as good as an empty one: the customer goes on waiting.
    if (!shelf || shelf->count < 1) continue;
    co_await GetEggs(shelf);
    if (count >= requestEggAmount) break;
  }
  Checkout();
}

int EggCustomer::eggsInFlight() {
  std::erase_if(flights_, [](const Ref<GameObject>& f) { return !f || !isTweening(*f); });
  return static_cast<int>(flights_.size());
}

Task EggCustomer::GetEggs(Ref<ShelfBox> shelf) {
  isGetObjects = true;
  const int wanted = requestEggAmount;
  // Eggs still in the air count as taken: at some frame rates an egg lands in the same frame as
  // the next test, after it (sequences run before tweens), and the customer would take one more
  // than it wanted.
  while (isGetObjects && shelf && !shelf->IsEmpty()) {
    const int inFlight = eggsInFlight();
    if (static_cast<int>(listCarry.size()) + inFlight >= wanted || count + inFlight >= wanted) break;
    GameObject* top = shelf->GetLast();
    GameObject* landing = carryHolder ? carryHolder->findChild(templateName(CarryObjType::Egg)) : nullptr;
    if (!top || !landing) break;
    GameObject& flying = world().instantiate(*top, nullptr);
    flying.setPosition(top->position());
    flying.setRotation(top->rotation());
    flying.setLocalScale(top->lossyScale());
    flying.setActive(true);
    Ref<EggCustomer> self(this);
    Ref<GameObject> flyingRef(&flying);
    jump(flying, landing->position(), kTakeJumpHeight, 1, kTakeJumpTime).onComplete([self, flyingRef] {
      if (!flyingRef) return;
      if (self)
        self->landEgg(*flyingRef);
      else
        flyingRef->world().destroy(*flyingRef);
    });
    flights_.push_back(flyingRef);
    shelf->RemoveLast();
    co_await wait(kTakeInterval);
  }
  // The count decides between checking out and waiting a second for more, so the last egg is
  // waited for: at some frame rates it is still in the air here and lands later in this frame.
  while (eggsInFlight() > 0) co_await nextFrame();
  isGetObjects = false;
}

void EggCustomer::landEgg(GameObject& flying) {
  std::erase_if(flights_, [&](const Ref<GameObject>& f) { return f.get() == &flying; });
  GameObject* landing = carryHolder ? carryHolder->findChild(templateName(CarryObjType::Egg)) : nullptr;
  if (landing) {
    GameObject& egg = CarryStack(listCarry).push(carryHolder.get(), *landing);
    count += 1;
    const Egg* from = flying.getComponent<Egg>();
    if (Egg* e = egg.getComponent<Egg>(); e && from) e->level = from->level;
    // Shown last: an egg takes its colour from its level when it is shown.
    egg.setActive(true);
    showAmount();
  }
  world().destroy(flying);
}

void EggCustomer::showAmount() {
  if (amountText) amountText->setText(std::to_string(count) + "/" + std::to_string(requestEggAmount));
}

// --- Paying ----------------------------------------------------------------------------------

Task EggCustomer::Pay(Ref<MoneyGroup> pile) {
  isPaid = true;
  payPile_ = pile;
  std::vector<int> prices;
  for (const Ref<GameObject>& egg : listCarry)
    if (egg) prices.push_back(priceOf(*egg));
  billsDue_ = 0;
  for (int k : prices) billsDue_ += k;
  auto addBill = [&] {
    if (billsDue_ <= 0) return;
    --billsDue_;
    if (pile) pile->AddToLast();
  };
  for (int k : prices) {
    if (k < 2) {
      addBill();
      co_await wait(kBillInterval);
      continue;
    }
    for (int i = 0; i < k; ++i) {
      addBill();
      co_await wait(kBillInterval);
    }
    co_await wait(kBillInterval);
  }
  paying_ = {};
}

// --- Each frame ------------------------------------------------------------------------------

void EggCustomer::Update() {
  const bool carrying = !listCarry.empty();
  if (carrying == animCarrying) return;
  animCarrying = carrying;
  if (anim) anim->setBool(kCarryBool, carrying);
}

void EggCustomer::checkContent(std::vector<std::string>& problems) const {
  if (!myAgent) problems.push_back("EggCustomer.myAgent is not set");
  if (!navObstacle) problems.push_back("EggCustomer.navObstacle is not set");
  if (!anim) {
    problems.push_back("EggCustomer.anim is not set");
  } else {
    if (!anim->hasParameter(kCarryBool, AnimParamKind::Bool))
      problems.push_back("the customer's Animator has no bool parameter \"Carry\"");
    for (const char* trigger : {kRunTrigger, kIdleTrigger})
      if (!anim->hasParameter(trigger, AnimParamKind::Trigger))
        problems.push_back(std::string("the customer's Animator has no trigger \"") + trigger + "\"");
  }
  const CarryHolder* holder = gameObject().getComponentInChildren<CarryHolder>(true);
  if (!holder)
    problems.push_back("the customer has no child with a CarryHolder");
  else if (!holder->gameObject().findChild(templateName(CarryObjType::Egg)))
    problems.push_back("the customer's CarryHolder has no template child named \"Egg\"");
  if (exitTargets.empty()) problems.push_back("EggCustomer.exitTargets is empty");
  if (!info) problems.push_back("EggCustomer.info is not set");
  if (!amountText) problems.push_back("EggCustomer.amountText is not set");
  if (!moneyEffect) problems.push_back("EggCustomer.moneyEffect is not set");
}

}  // namespace tw
