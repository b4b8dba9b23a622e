// The lumberjack: its choices, its errands to trees and the store house, felling, picking,
// unloading, and its stations.
#include "game/lumber/lumber_jack.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/world/world.h"
#include "game/business/block.h"
#include "game/business/player_controller.h"
#include "game/business/registry.h"
#include "game/lumber/store_house.h"
#include "game/lumber/tree.h"
#include "game/shell/carry_holder.h"
#include "game/staff/kind_names.h"

namespace tw {

// Runs a worker that fells trees, picks up logs and unloads them at a store house: errands do the
// walking and station triggers start the work. GetTarget picks an errand by what the hands hold;
// the errand sets currentNavTarget, and the station methods start work when the volume met matches
// it. The work tasks share isCutting, isGetObjects and isDeliverObjects with the stations, which
// read them to avoid a second start and clear the last two on exit to stop the work. Each task
// ends in ThinkAndNext, except where an errand's work has taken over.
int LumberJack::Capacity() const {
  const int level = block ? block->GetUpgradeLevel(Block::kWorkerCapacity) : 1;
  const std::int64_t capacity = static_cast<std::int64_t>(maxObject) * level;
  return static_cast<int>(std::clamp<std::int64_t>(capacity, 0, INT_MAX));
}

std::string LumberJack::carryTypeName() const { return kind_names::nameOf(carryType); }

bool LumberJack::setCarryTypeByName(std::string_view kind) {
  const std::optional<CarryObjType> named = kind_names::named<CarryObjType>(kind);
  if (!named) return false;
  carryType = *named;
  return true;
}

// --- Choices and errands ---------------------------------------------------------------------

bool LumberJack::GetTarget() {
  if (!block) return false;
  if (carryType != CarryObjType::None) {
    StoreHouse* store = block->storeHouse.get();
    // A load is dealt with first: with no store house, or a full one, it goes to
    // NavThrowMedicateTool instead.
    if (!store || store->IsFull()) {
      startErrand(NavThrowMedicateTool());
    } else {
      startErrand(NavBringWoodToStoreHouse());
    }
    return true;
  }
  // The store house is not looked at with empty hands: felling and picking go on when it is
  // full, and the logs go to a bin.
  if (registry::count(block->waitingTrees) > 0) {
    startErrand(NavGoToTree());
    return true;
  }
  // Felling comes before picking: logs are fetched only when no tree waits.
  if (registry::count(block->waitingWoods) > 0) {
    startErrand(NavGoToWood());
    return true;
  }
  return false;
}

Task LumberJack::NavGoToTree() {
  Ref<Tree> tree = block ? registry::takeRandom(block->waitingTrees, world().random()) : nullptr;
  if (!tree) {
    ThinkAndNext();
    co_return;
  }
  // Set before walking, since startFelling refuses a tree whose key is not the current target.
  currentNavTarget = tree->dataKey;
  Run();
  // The lambdas hold their own Ref and test it at each call, as the tree can go away during the
  // walk.
  const TargetFn to = [tree] { return tree ? tree->aiCutTarget.get() : nullptr; };
  const TestFn goOn = [tree] { return tree && tree->isAvailable; };
  co_await walkWhile(to, goOn);
  // Gives the tree's trigger time to start felling before isCutting is read.
  co_await wait(kLastLook);
  // Felling decides again when it ends.
  if (!isCutting) ThinkAndNext();
}

Task LumberJack::NavGoToWood() {
  Ref<Tree> tree = block ? registry::takeRandom(block->waitingWoods, world().random()) : nullptr;
  if (!tree) {
    ThinkAndNext();
    co_return;
  }
  // The suffix sets a trip for logs apart from one to fell: with it, the felling trigger of the
  // same tree does not match.
  currentNavTarget = tree->dataKey + std::string(kWoodTargetSuffix);
  Run();
  const TargetFn to = [tree] { return tree ? tree->aiWoodTarget.get() : nullptr; };
  const TestFn goOn = [tree] { return tree && tree->treeLogRemain > 0; };
  co_await walkWhile(to, goOn);
  if (!isGetWood) ThinkAndNext();
}

Task LumberJack::NavBringWoodToStoreHouse() {
  Ref<StoreHouse> store = block ? block->storeHouse.get() : nullptr;
  if (!store || store->IsFull()) {
    ThinkAndNext();
    co_return;
  }
  currentNavTarget = store->dataKey;
  Run();
  const TargetFn to = [store] { return store ? store->aiTarget.get() : nullptr; };
  // Ends the walk early when the store house fills up on the way.
  const TestFn goOn = [store] { return store && !store->IsFull(); };
  co_await walkWhile(to, goOn);
  ThinkAndNext();
}

// --- Work at a tree and at the store house ---------------------------------------------------

Task LumberJack::WaitForFinishCuttingDownTree(Ref<Tree> tree) {
  isCutting = true;
  if (axie) axie->setActive(true);
  // Done before the first wait: the tree leaves the list, and other lumberjacks on their way to it
  // stop, because their walk tests isAvailable.
  if (tree->block) registry::remove(tree->block->waitingTrees, tree.get());
  tree->isAvailable = false;
  co_await wait(kCutSeconds);
  if (axie) axie->setActive(false);
  if (anim) anim->setTrigger("Idle");
  if (tree) tree->FinishCutting();
  isCutting = false;
  ThinkAndNext();
}

Task LumberJack::GetWood(Ref<Tree> tree) {
  isGetWood = true;
  // Read once, so an upgrade bought during the picking counts from the next one.
  const int capacity = Capacity();
  isGetObjects = true;
  while (true) {
    // Content without a log to show carries nothing, so it takes nothing either.
    GameObject* woodTemplate = carryTemplate(kWoodTemplate);
    // Checked before each log: with a capacity of 4 and 3 carried, one more is taken and the next
    // round ends the task. Leaving the trigger clears isGetObjects and ends it the same way.
    if (carriedCount() >= capacity || !tree || tree->treeLogRemain <= 0 || !isGetObjects || !woodTemplate) {
      isGetObjects = false;
      isGetWood = false;
      ThinkAndNext();
      co_return;
    }
    GameObject& log = carryStack(kLogStep).push(carryHolder.get(), *woodTemplate);
    // Lets GetTarget choose the store house from the first log on.
    carryType = CarryObjType::Wood;
    log.setActive(true);
    tree->TakeLog();
    co_await wait(kPickInterval);
  }
}

Task LumberJack::DeliverWood(Ref<StoreHouse> storeHouse) {
  isDeliverObjects = true;
  // When only destroyed logs are left, pop empties the list and returns null, so nothing is sent
  // in and the loop ends.
  while (!listCarry.empty() && storeHouse && !storeHouse->IsFull() && isDeliverObjects) {
    // A log sent in lands and is counted whatever the lumberjack does next.
    if (GameObject* log = carryStack(kLogStep).pop()) storeHouse->ReceiveLog(*log);
    co_await wait(kDeliverInterval);
  }
  isDeliverObjects = false;
  ThinkAndNext();
}

// --- Stations --------------------------------------------------------------------------------

StoreHouse* LumberJack::storeOf(const GameObject& volume) const {
  // Goes by the block the volume stands in, which need not be the lumberjack's own.
  Block* area = volume.getComponentInParent<Block>();
  return area ? area->storeHouse.get() : nullptr;
}

bool LumberJack::startFelling(Tree& tree) {
  // Walking through another tree's trigger starts nothing, since the key must match.
  if (carryType != CarryObjType::None || tree.cutting || !tree.isAvailable ||
      currentNavTarget != tree.dataKey)
    return false;
  Idle();
  gameObject().lookAt(tree.gameObject().position());
  if (anim) anim->setTrigger(kCutTrigger);
  tree.PlayCuttingEffect(false);
  startSequence(WaitForFinishCuttingDownTree(&tree));
  return true;
}

bool LumberJack::startDelivering(StoreHouse& store) {
  if (listCarry.empty() || carryType != CarryObjType::Wood || isDeliverObjects || store.IsFull())
    return false;
  startSequence(DeliverWood(&store));
  return true;
}

void LumberJack::enterStation(GameObject& volume) {
  const std::string& name = volume.name();
  if (name == Tree::kCutDownTreeTrigger) {
    if (Tree* tree = volume.getComponentInParent<Tree>()) startFelling(*tree);
  }
  if (name == PlayerController::kStoreTrigger) {
    StoreHouse* store = storeOf(volume);
    if (!store || currentNavTarget != store->dataKey) return;
    if (!listCarry.empty() && carryType == CarryObjType::Wood && !isDeliverObjects) {
      startSequence(DeliverWood(store));
    } else {
      ThinkAndNext();
    }
    return;
  }
  if (name == Tree::kWoodTrigger && handsFreeForWood()) {
    Tree* tree = volume.getComponentInParent<Tree>();
    // No logs are left on arrival, so it chooses again; while some remain, stayInStation starts
    // the picking.
    if (tree && currentNavTarget == tree->dataKey + std::string(kWoodTargetSuffix) &&
        tree->treeLogRemain <= 0)
      ThinkAndNext();
  }
}

void LumberJack::stayInStation(GameObject& volume) {
  const std::string& name = volume.name();
  // Standing where it was sent already (it fell, picked or unloaded there before), no entry
  // comes: the work starts from the stay instead of the errand walking on the spot for good.
  if (name == Tree::kCutDownTreeTrigger) {
    if (Tree* tree = volume.getComponentInParent<Tree>(); tree && !isCutting) startFelling(*tree);
    return;
  }
  if (name == PlayerController::kStoreTrigger) {
    StoreHouse* store = storeOf(volume);
    if (store && currentNavTarget == store->dataKey) startDelivering(*store);
    return;
  }
  // Stays repeat while the lumberjack stands here; isGetObjects keeps a second GetWood from
  // starting.
  if (name != Tree::kWoodTrigger || isGetObjects || !handsFreeForWood()) return;
  Tree* tree = volume.getComponentInParent<Tree>();
  if (!tree || currentNavTarget != tree->dataKey + std::string(kWoodTargetSuffix)) return;
  if (tree->treeLogRemain > 0 && carriedCount() < Capacity()) startSequence(GetWood(tree));
}

void LumberJack::exitStation(GameObject& volume) {
  const std::string& name = volume.name();
  if (name == Tree::kWoodTrigger) {
    // GetWood sees this at its next check, after the current interval, and ends.
    isGetObjects = false;
    Tree* tree = volume.getComponentInParent<Tree>();
    // Logs left behind are listed again, so that this or another lumberjack comes back for them.
    if (tree && block && tree->treeLogRemain > 0) registry::append(block->waitingWoods, Ref<Tree>(tree));
  }
  if (name == PlayerController::kStoreTrigger) {
    // Ends DeliverWood in the same way, with the remaining logs still carried.
    isDeliverObjects = false;
    isGetObjects = false;
  }
}

void LumberJack::checkContent(std::vector<std::string>& problems) const {
  StaffAgent::checkContent(problems);
  const CarryHolder* holder = gameObject().getComponentInChildren<CarryHolder>(true);
  // A missing holder is not reported here, only one without the template.
  if (holder && !holder->gameObject().findChild(kWoodTemplate))
    problems.push_back("the LumberJack's CarryHolder has no template child named \"Wood\"");
  if (anim && !anim->hasParameter(std::string(kCutTrigger), AnimParamKind::Trigger))
    problems.push_back("the LumberJack's Animator has no trigger \"Cut\"");
  if (!axie) problems.push_back("LumberJack.axie is not set");
}

}  // namespace tw
