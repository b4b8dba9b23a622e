// The shared body of every hired staff agent (workers at beds and seats, fast-food servers,
// passport runners, lumberjacks): the decision cycle, the errand pattern, the carry stack with
// its animation flag, and the two item sequences every agent has, picking items up at a supply
// station (GetObject) and throwing them into a bin (ThrowObjects).
//
// The decision cycle: ThinkAndNext stands the agent still, ends all it was doing and calls
// "NextAction" by name 0.5 s later; NextAction starts the FindAnyTarget poll, which asks
// GetTarget every 0.5 s until an errand has started. So the first choice comes 1.0 s after
// ThinkAndNext. An errand walks to one target and re-tests every 0.5 s whether it is still
// wanted; arriving is left to the trigger reactions, which end the errand or make its test fail.
// Nothing is reserved: agents, customers and the player share the area's lists without locks.
//
// Stations, all tagged "Trigger" unless said: volumes tagged "TriggerArea" swell to 1.3 under the
// agent; "BinTrigger" (its first child is the bin hole) takes what the agent carries; a supply
// station is a volume named after a carried kind followed by "Trigger", inside an area, with a
// child "Objs" holding the displayed item named after the kind. Leaving a volume with "Objs" ends
// a pick-up there, leaving the bin ends a throw.
//
// Content: a NavMeshAgent, a NavMeshObstacle (on while the agent stands), an Animator with the
// triggers "Idle" and "Run" and the bool "Carry", a body collider, and a child with the
// CarryHolder marker holding the hidden item templates named after the carried kinds. The agent
// belongs to the area among its parents. Agents keep no saved state.
// Depends on the business areas (block.h), engine/nav, engine/anim, engine/tween, engine/physics.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/reflect/reflect.h"
#include "game/kit/carry_stack.h"

namespace tw {

class Block;

class StaffAgent : public Component {
 public:
  static constexpr double kThinkDelay = 0.5;  // ThinkAndNext to NextAction
  static constexpr double kPollInterval = 0.5;
  static constexpr double kErrandPass = 0.5;
  static constexpr float kWalkSpeed = 1.0f;
  static constexpr float kItemStep = 0.14f;
  static constexpr std::string_view kNextAction = "NextAction";
  static constexpr std::string_view kCarryBool = "Carry";
  static constexpr std::string_view kTriggerSuffix = "Trigger";
  // Decisions in a row (about one a second) that an item nobody asks for is held before it goes
  // to a bin although stations are still occupied.
  static constexpr int kUnwantedPatience = 15;

  Ref<NavMeshAgent> myAgent;
  Ref<NavMeshObstacle> navObstacle;
  Ref<Animator> anim;
  int maxObject = 1;  // items carried at most
  Ref<GameObject> carryHolder;
  std::vector<Ref<GameObject>> listCarry;  // the carry stack; the top is the last element
  bool animCarrying = false;               // the "Carry" bool is on
  bool isGetObjects = false;               // a GetObject sequence runs
  bool isThrowObjects = false;             // a ThrowObjects sequence runs
  bool isFindingTargets = false;           // a FindAnyTarget poll runs
  Ref<Block> block;

  void Start() override;
  // The carry animation: the first frame with items sets "Carry", the first without clears it
  // and forgets the carried kind.
  void Update() override;
  void OnTriggerEnter(Collider& volume) override;
  void OnTriggerStay(Collider& volume) override;
  void OnTriggerExit(Collider& volume) override;
  void checkContent(std::vector<std::string>& problems) const override;

  void Run();
  void Idle();
  // Ends the errand, the pick-up, the throw and the poll, stands still and decides again.
  void ThinkAndNext();
  void NextAction();
  // If the carry stack is not empty, removes its top item and destroys it; then ThinkAndNext.
  void FinishDeliverObj();

  // The carried kind's name ("None" with empty hands).
  virtual std::string carryTypeName() const = 0;
  // Asked at every physics step in a station, so agents with a kind enum answer without naming it.
  virtual bool carrying() const { return carryTypeName() != "None"; }
  // The carried-item template named `kind` under the carry holder, or null.
  GameObject* carryTemplate(std::string_view kind) const;
  Json listCarryView() const { return carriedItemsJson(listCarry); }

  template <class R>
  static void describe(R& r) {
    r.field("myAgent", &StaffAgent::myAgent)
        .field("navObstacle", &StaffAgent::navObstacle)
        .field("anim", &StaffAgent::anim)
        .field("maxObject", &StaffAgent::maxObject)
        .field("animCarrying", &StaffAgent::animCarrying)
        .field("isGetObjects", &StaffAgent::isGetObjects)
        .field("isThrowObjects", &StaffAgent::isThrowObjects)
        .field("isFindingTargets", &StaffAgent::isFindingTargets)
        .view("listCarry", &StaffAgent::listCarryView)
        .method("Run", &StaffAgent::Run)
        .method("Idle", &StaffAgent::Idle)
        .method("ThinkAndNext", &StaffAgent::ThinkAndNext)
        .method("NextAction", &StaffAgent::NextAction);
  }

 protected:
  // --- What each kind of agent adds ------------------------------------------------------
  // Chooses and starts one errand; false when there is nothing to do.
  virtual bool GetTarget() = 0;
  // Sets the carried kind to the one named `kind`; false (and nothing changes) when no kind of
  // this agent has that name.
  virtual bool setCarryTypeByName(std::string_view kind) = 0;
  virtual void resetCarryType() = 0;
  // Whether a bin takes what is carried (a carried person never goes into one).
  virtual bool canThrowCarried() const { return true; }
  // The height of one carried item of `kind` on the stack.
  virtual float itemStepFor(std::string_view /*kind*/) const { return kItemStep; }
  // Station reactions beyond the shared ones, for volumes tagged "Trigger"; entering and leaving
  // run after the shared tests, staying is the agent's alone.
  virtual void enterStation(GameObject& /*volume*/) {}
  virtual void stayInStation(GameObject& /*volume*/) {}
  virtual void exitStation(GameObject& /*volume*/) {}
  // Called as ThrowObjects begins and after it has ended.
  virtual void beforeThrow() {}
  virtual void afterThrow() {}

  // --- Pieces for the agents' errands and stations ---------------------------------------
  // The errand pattern after its first step: while `goOn` holds, walk towards `target` (when
  // there is one) and test again 0.5 s later; then return, for the errand to end as it says.
  // Both are taken by reference and must be named locals of the awaiting errand: GCC 12 destroys
  // a lambda's temporary std::function in a co_await expression twice.
  using TargetFn = std::function<GameObject*()>;
  using TestFn = std::function<bool()>;
  Task walkWhile(const TargetFn& target, const TestFn& goOn);
  // Starts an errand as a sequence of this agent, so that ThinkAndNext ends it.
  void startErrand(Task errand);
  // The errand that takes leftovers to a random bin point of the area's `trashTargets`.
  Task NavThrowMedicateTool();

  // The pick-up at a supply station the agent stands in. `sentTo`, when given, is the name of the
  // point the agent was last sent to: the volume's name must begin with it, and an agent never
  // sent anywhere (empty name) takes nothing.
  void pickUpAtSupplyStation(GameObject& volume, const std::optional<std::string_view>& sentTo);
  // Moves copies of the station's displayed item `obj` onto the stack, one every 0.41 s, until
  // `maxObject` are carried or the agent leaves the station.
  Task GetObject(std::string kind, Ref<GameObject> obj);
  Task ThrowObjects(Ref<GameObject> binHole);

  // An item nobody asks for is held while stations are occupied, in case one comes to ask for
  // it, but only for kUnwantedPatience decisions: held for good, agents that all hold such items
  // (two went for the same request) would leave every station waiting for ever. Counted by the
  // agents' bring errands, forgotten when the hands are empty.
  void noOneAsksForIt() { ++unwantedChoices_; }
  void someoneAsksForIt() { unwantedChoices_ = 0; }
  bool heldInVain() const { return unwantedChoices_ >= kUnwantedPatience; }

  CarryStack carryStack(float step = kItemStep) { return CarryStack(listCarry, step); }
  int carriedCount() const { return static_cast<int>(listCarry.size()); }
  // A uniformly drawn index from 0 to count - 1.
  int randomIndex(std::size_t count) const;

 private:
  Task FindAnyTarget();
  int unwantedChoices_ = 0;
  void enterBin(GameObject& volume);
};

}  // namespace tw
