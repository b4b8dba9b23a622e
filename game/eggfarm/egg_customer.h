// An egg customer: walks on the nav mesh to a free spot in front of a shelf, waits there and
// takes eggs off the shelf as they come (5 to 7, drawn when it starts), stacking them on its own
// carry holder; then it walks slowly to a random exit. On the way it crosses the area's
// "PayTrigger", drops one bill per cash unit of its eggs (1 to 3 per egg, by level) into the
// area's cash pile and gives its spot back; at the "ExitTrigger" it is removed with its eggs.
//
// Content: a NavMeshAgent, a NavMeshObstacle (on while the customer stands at its spot), an
// Animator with the triggers "Run" and "Idle" and the bool "Carry", a body collider, a child
// with the CarryHolder marker holding a hidden template named "Egg", the request bubble with its
// count label, the money effect and the exits. A floor marker tagged "TriggerArea" and named
// "Checkin" swells while a customer stands on it. Nothing of a customer is saved.
// Depends on engine/nav, engine/anim, engine/physics, engine/tween, engine/visual and the farm's
// spots, shelves, eggs, area and cash pile.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/reflect/reflect.h"
#include "engine/visual/particle_effect.h"
#include "engine/visual/world_label.h"
#include "game/kit/carry_stack.h"

namespace tw {

class AITarget;
class EggCustomerManager;
class MoneyGroup;
class ShelfBox;

class EggCustomer : public Component {
  TW_COMPONENT(EggCustomer)
 public:
  // What a customer carries; the value name is the name of the carried-item template.
  enum class CarryObjType { None = 0, Egg = 1 };

  static constexpr float kStartSpeed = 1.5f;
  static constexpr float kCheckoutSpeedFactor = 0.7f;
  static constexpr int kMinRequest = 5;
  static constexpr int kMaxRequest = 7;
  static constexpr std::string_view kPayTrigger = "PayTrigger";
  static constexpr std::string_view kExitTrigger = "ExitTrigger";
  static constexpr std::string_view kCheckin = "Checkin";

  std::vector<Ref<GameObject>> exitTargets;
  Ref<NavMeshAgent> myAgent;
  Ref<NavMeshObstacle> navObstacle;
  Ref<Animator> anim;
  int count = 0;         // eggs taken so far
  Ref<GameObject> info;  // the request bubble
  Ref<WorldLabel> amountText;
  Ref<ParticleEffect> moneyEffect;
  Ref<AITarget> currentAITarget;  // the spot reserved by this customer
  Ref<EggCustomerManager> customerManager;
  int requestEggAmount = 0;
  Ref<GameObject> carryHolder;
  std::vector<Ref<GameObject>> listCarry;
  bool animCarrying = false;
  bool isGetObjects = false;
  bool isPaid = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& volume) override;
  void OnTriggerExit(Collider& volume) override;
  void OnDestroy() override;

  // Reserves a random free spot and walks to it.
  void GoToShelfBox();
  // Walks to a random exit at 70 % of the current speed.
  void Checkout();

  // At the spot: waits for eggs on the shelf, takes them, and checks out once it has them all.
  Task WaitForEggs(Ref<ShelfBox> shelf);
  Task GetEggs(Ref<ShelfBox> shelf);
  // Drops one bill per cash unit of the carried eggs into the pile, bottom egg first.
  Task Pay(Ref<MoneyGroup> pile);

  static std::string_view templateName(CarryObjType type) {
    return type == CarryObjType::Egg ? "Egg" : "None";
  }

  void checkContent(std::vector<std::string>& problems) const override;
  // The eggs carried, as --watch shows them (carriedItemsJson).
  Json listCarryView() const { return carriedItemsJson(listCarry); }

  template <class R>
  static void describe(R& r) {
    r.field("exitTargets", &EggCustomer::exitTargets)
        .field("myAgent", &EggCustomer::myAgent)
        .field("navObstacle", &EggCustomer::navObstacle)
        .field("anim", &EggCustomer::anim)
        .field("info", &EggCustomer::info)
        .field("amountText", &EggCustomer::amountText)
        .field("moneyEffect", &EggCustomer::moneyEffect)
        .view("count", &EggCustomer::count)
        .view("requestEggAmount", &EggCustomer::requestEggAmount)
        .view("listCarry", &EggCustomer::listCarryView)
        .method("GoToShelfBox", &EggCustomer::GoToShelfBox)
        .method("Checkout", &EggCustomer::Checkout);
  }

 private:
  void moveTo(glm::vec3 point);
  void stopMoving();
  void arriveAtSpot(GameObject& volume);
  void crossPayPoint(GameObject& volume);
  void leaveAtExit();
  // The end of a taken egg's jump: a copy of the "Egg" template goes on top of the stack with
  // the flying egg's level, and the flying egg goes.
  void landEgg(GameObject& flying);
  void showAmount();
  void giveBackTarget();
  // Eggs still flying from the shelf to the stack.
  int eggsInFlight();

  bool walkingToSpot_ = false;
  bool targetGivenBack_ = false;
  std::vector<Ref<GameObject>> flights_;
  Ref<MoneyGroup> payPile_;
  int billsDue_ = 0;  // bills of the running payment not yet in the pile
  SequenceHandle paying_;
};

}  // namespace tw
