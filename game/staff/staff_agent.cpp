// The staff agents' shared body: start, the decision cycle, the errand walk, the carry
// animation, the shared stations, picking up and throwing away.
#include "game/staff/staff_agent.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "engine/world/world.h"
#include "game/business/block.h"
#include "game/kit/nav_walk.h"
#include "game/shell/carry_holder.h"
#include "game/shell/carrying_player.h"

namespace tw {

namespace {
constexpr float kAreaSwell = 1.3f;
constexpr float kSwellTime = 0.25f;
constexpr float kShrinkTime = 0.15f;
constexpr double kPickUpPause = 0.1;
constexpr float kPickUpJumpPower = 0.5f;
constexpr float kPickUpJumpTime = 0.3f;
constexpr double kPickUpLanded = 0.31;
constexpr float kThrowJumpPower = 0.25f;
constexpr float kThrowTime = 0.1f;
constexpr double kThrowInterval = 0.15;

// A jammed agent: one that moved less than kJamMove in kJamPasses passes while farther than
// kNearGoal from its goal. It then heads kStepAside metres in a random direction for
// kAsidePasses passes.
constexpr float kNearGoal = 1.0f;
// Measured from one pass to the next: at 1 m/s and 0.5 s a pass, a freely walking agent covers
// about 0.5 m, well above this.
constexpr float kJamMove = 0.1f;
constexpr int kJamPasses = 3;
constexpr float kStepAside = 1.5f;
constexpr int kAsidePasses = 2;

bool isStation(const GameObject& volume) { return volume.compareTag(station::kTriggerTag); }
glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }
}  // namespace

void StaffAgent::Start() {
  block = gameObject().getComponentInParent<Block>();
  if (auto* holder = gameObject().getComponentInChildren<CarryHolder>(true))
    carryHolder = &holder->gameObject();
  if (anim) anim->setTrigger(nav_walk::kIdleTrigger);
  if (myAgent) myAgent->speed = kWalkSpeed;
  ThinkAndNext();
}

// The list is compared with the flag, so the animator is touched only when the hands go from empty
// to full or back. The carried kind is forgotten here and not where an item is popped, so it
// outlives the last item until the next Update.
void StaffAgent::Update() {
  if (!listCarry.empty() && !animCarrying) {
    animCarrying = true;
    if (anim) anim->setBool(kCarryBool, true);
  } else if (listCarry.empty() && animCarrying) {
    animCarrying = false;
    unwantedChoices_ = 0;
    resetCarryType();
    if (anim) anim->setBool(kCarryBool, false);
  }
}

// --- The decision cycle ----------------------------------------------------------------------

void StaffAgent::Run() {
  // The obstacle goes off before the agent comes on, so the agent does not start out blocked by
  // its own obstacle.
  if (anim) anim->setTrigger(nav_walk::kRunTrigger);
  if (navObstacle) navObstacle->setEnabled(false);
  if (myAgent) myAgent->setEnabled(true);
}

void StaffAgent::Idle() { nav_walk::stand(myAgent.get(), navObstacle.get(), anim.get()); }

// This also stops the sequence that calls it, so an errand makes it the last step, as
// NavThrowMedicateTool does.
void StaffAgent::ThinkAndNext() {
  Idle();
  stopAllSequences();
  // The poll just stopped never clears its own flag; left set, every later poll would end at
  // once and the agent would stand idle for good.
  isFindingTargets = false;
  // The call goes by name: kNextAction and the name under which describe lists the method have to
  // stay the same.
  invoke(kNextAction, kThinkDelay);
}

void StaffAgent::NextAction() { startSequence(FindAnyTarget()); }

Task StaffAgent::FindAnyTarget() {
  // A poll started while another one runs ends here, so two polls cannot each choose an errand.
  if (isFindingTargets) co_return;
  isFindingTargets = true;
  while (true) {
    co_await wait(kPollInterval);
    // GetTarget starts the errand itself, as a sequence of its own, so the poll can end while the
    // errand walks on.
    if (GetTarget()) {
      if (myAgent) myAgent->speed = kWalkSpeed;
      isFindingTargets = false;
      co_return;
    }
  }
}

void StaffAgent::FinishDeliverObj() {
  if (GameObject* item = carryStack().pop()) world().destroy(*item);
  ThinkAndNext();
}

// --- Errands ---------------------------------------------------------------------------------

void StaffAgent::startErrand(Task errand) { startSequence(std::move(errand)); }

Task StaffAgent::walkWhile(const TargetFn& target, const TestFn& goOn) {
  glm::vec3 lastPosition = gameObject().position();
  int stillPasses = 0;
  int asidePasses = 0;
  glm::vec3 aside{0.0f};
  while (goOn()) {
    if (myAgent) {
      // An agent stays out of the crowd while its own obstacle is on.
      if (!myAgent->enabled()) {
        if (navObstacle) navObstacle->setEnabled(false);
        myAgent->setEnabled(true);
      }
      // Without a target the pass changes neither the destination nor the jam count; it only waits
      // and tests again.
      if (GameObject* point = target()) {
        const glm::vec3 here = gameObject().position();
        // Height is left out, so a point lying above or below the agent's own origin still counts
        // as near.
        const bool farFromGoal = glm::distance(flat(here), flat(point->position())) > kNearGoal;
        // Only passes in a row count; one with enough movement, or close to the goal, starts again
        // from 0. The first pass compares the start position with itself, so far from the goal it
        // counts as still, and a jam can show at the third pass, 1.0 s after the start.
        stillPasses = farFromGoal && glm::distance(here, lastPosition) < kJamMove ? stillPasses + 1 : 0;
        lastPosition = here;
        // Standing agents are only discs the others steer round, not holes in the nav mesh: an
        // agent whose way runs through one (a worker waiting in the gap between two beds) would
        // push against it for good. A jammed agent steps aside for a moment and tries again.
        if (stillPasses >= kJamPasses) {
          const float angle = world().random().range(0.0f, 360.0f);
          // Turning a forward vector about the vertical axis gives a point 1.5 m away at the
          // agent's own height.
          aside =
              here + glm::angleAxis(glm::radians(angle), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, kStepAside);
          asidePasses = kAsidePasses;
          stillPasses = 0;
        }
        // With kAsidePasses at 2, the pass that finds the jam and the next one head aside; the
        // third, 1.0 s after the first, heads for the target again.
        myAgent->setDestination(asidePasses > 0 ? aside : point->position());
        if (asidePasses > 0) --asidePasses;
      }
      myAgent->resume();
    }
    co_await wait(kErrandPass);
  }
}

Task StaffAgent::NavThrowMedicateTool() {
  // The bin point is drawn once and kept for the whole walk; a new draw each pass would make the
  // agent waver between bins.
  Ref<GameObject> point;
  if (block && !block->trashTargets.empty())
    point = block->trashTargets[randomIndex(block->trashTargets.size())];
  if (point) Run();
  const TargetFn to = [point] { return point.get(); };
  // The errand itself throws nothing: entering the bin starts ThrowObjects, and the stack it
  // empties makes this test fail.
  const TestFn goOn = [this] { return !listCarry.empty(); };
  co_await walkWhile(to, goOn);
  ThinkAndNext();
}

// Both ends of the draw are included, hence count - 1. For an empty list the result is 0, which is
// no valid index, so callers test for emptiness first.
int StaffAgent::randomIndex(std::size_t count) const {
  return count == 0 ? 0 : world().random().fromTo(0, static_cast<int>(count) - 1);
}

// --- Stations --------------------------------------------------------------------------------

void StaffAgent::OnTriggerEnter(Collider& collider) {
  GameObject& volume = collider.gameObject();
  if (volume.compareTag(station::kTriggerAreaTag)) {
    scaleTo(volume, kAreaSwell, kSwellTime);
    return;
  }
  if (!isStation(volume)) return;
  if (volume.name() == station::kBinTrigger) enterBin(volume);
  enterStation(volume);
}

void StaffAgent::OnTriggerStay(Collider& collider) {
  GameObject& volume = collider.gameObject();
  if (isStation(volume)) stayInStation(volume);
}

void StaffAgent::OnTriggerExit(Collider& collider) {
  GameObject& volume = collider.gameObject();
  if (isStation(volume)) {
    // Clearing the flag does not cut the sequence off: GetObject sees it at its next loop test, so
    // an item already in the air still lands on the stack.
    if (volume.findChild(station::kObjsChild)) isGetObjects = false;
    if (volume.name() == station::kBinTrigger) isThrowObjects = false;
    exitStation(volume);
  }
  // The area returns to scale 1, not to the size it had before, so areas need to be laid out at
  // scale 1.
  if (volume.compareTag(station::kTriggerAreaTag)) scaleTo(volume, 1.0f, kShrinkTime);
}

void StaffAgent::enterBin(GameObject& volume) {
  if (listCarry.empty() || !canThrowCarried()) return;
  // A bin without children gives an empty hole; ThrowObjects then lets the items shrink where they
  // are.
  Ref<GameObject> hole(volume.childCount() > 0 ? volume.child(0) : nullptr);
  startSequence(ThrowObjects(hole));
}

// Every test has to pass before anything changes. For a volume named "EggTrigger", cutting the
// suffix leaves the kind "Egg", which must be known to this agent and also names the child of
// "Objs" to copy. An agent already carrying something only adds to the same kind.
void StaffAgent::pickUpAtSupplyStation(GameObject& volume, const std::optional<std::string_view>& sentTo) {
  if (isGetObjects) return;
  const std::string& name = volume.name();
  if (carrying() && !name.starts_with(carryTypeName())) return;
  GameObject* objs = volume.findChild(station::kObjsChild);
  if (!objs || !volume.getComponentInParent<Block>()) return;
  if (sentTo && (sentTo->empty() || !name.starts_with(*sentTo))) return;
  if (carriedCount() >= maxObject) return;
  if (!name.ends_with(kTriggerSuffix)) return;
  const std::string kind = name.substr(0, name.size() - kTriggerSuffix.size());
  if (!setCarryTypeByName(kind)) return;
  startSequence(GetObject(kind, Ref<GameObject>(objs->findChild(kind))));
}

GameObject* StaffAgent::carryTemplate(std::string_view kind) const {
  return carryHolder ? carryHolder->findChild(kind) : nullptr;
}

// What flies is a copy of the displayed item, which stays in place; the carried item is made from
// the holder's template on landing. So the count rises only then.
Task StaffAgent::GetObject(std::string kind, Ref<GameObject> obj) {
  isGetObjects = true;
  while (carriedCount() < maxObject && isGetObjects) {
    co_await wait(kPickUpPause);
    GameObject* itemTemplate = carryTemplate(kind);
    if (itemTemplate && obj) {
      GameObject& flying = world().instantiate(*obj, obj->position(), obj->rotation());
      flying.setActive(true);
      Ref<GameObject> flyingRef(&flying);
      Ref<StaffAgent> self(this);
      Ref<GameObject> templateRef(itemTemplate);
      jump(flying, itemTemplate->position(), kPickUpJumpPower, 1, kPickUpJumpTime)
          .onComplete([self, flyingRef, templateRef, kind] {
            // The jump lands whatever the agent does meanwhile, as long as it is still there.
            if (flyingRef) flyingRef->world().destroy(*flyingRef);
            if (!self || !templateRef) return;
            GameObject& item =
                self->carryStack(self->itemStepFor(kind)).push(self->carryHolder.get(), *templateRef);
            // Set again because the kind may have been forgotten during the flight, if the stack
            // ran empty meanwhile.
            self->setCarryTypeByName(kind);
            item.setActive(true);
          });
    }
    // Slightly longer than the 0.3 s jump, so the landed item is counted before the loop tests
    // again; a shorter wait could take one too many. With maxObject 2 the items land at about 0.4
    // s and 0.81 s, and the loop ends at about 0.82 s.
    co_await wait(kPickUpLanded);
  }
  isGetObjects = false;
}

Task StaffAgent::ThrowObjects(Ref<GameObject> binHole) {
  isThrowObjects = true;
  beforeThrow();
  while (!listCarry.empty() && isThrowObjects) {
    // The item leaves the stack before it flies, so the loop test already sees one fewer. Three
    // items leave at about 0, 0.15 and 0.3 s; if the agent leaves the bin in between, the rest
    // stay in its hands.
    if (GameObject* item = carryStack().pop()) {
      scaleTo(*item, item->localScale().x * 0.5f, kThrowTime);
      const glm::vec3 target = binHole ? binHole->position() : item->position();
      Ref<GameObject> thrown(item);
      jump(*item, target, kThrowJumpPower, 1, kThrowTime).onComplete([thrown] {
        if (thrown) thrown->world().destroy(*thrown);
      });
    }
    co_await wait(kThrowInterval);
  }
  isThrowObjects = false;
  afterThrow();
}

// Gathers every problem found instead of stopping at the first. Only a missing animator ends it
// early, since the parameter tests that follow need one.
void StaffAgent::checkContent(std::vector<std::string>& problems) const {
  const std::string type = typeInfo().name;
  if (!myAgent) problems.push_back(type + ".myAgent is not set");
  if (!navObstacle) problems.push_back(type + ".navObstacle is not set");
  if (!gameObject().getComponentInChildren<CarryHolder>(true))
    problems.push_back("the " + type + " has no child with a CarryHolder");
  if (!gameObject().getComponentInParent<Block>()) problems.push_back("the " + type + " lies in no area");
  if (!anim) {
    problems.push_back(type + ".anim is not set");
    return;
  }
  for (const char* trigger : {nav_walk::kRunTrigger, nav_walk::kIdleTrigger})
    if (!anim->hasParameter(trigger, AnimParamKind::Trigger))
      problems.push_back("the " + type + "'s Animator has no trigger \"" + trigger + "\"");
  if (!anim->hasParameter(std::string(kCarryBool), AnimParamKind::Bool))
    problems.push_back("the " + type + "'s Animator has no bool \"Carry\"");
}

}  // namespace tw
