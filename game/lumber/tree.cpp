// A tree plot: its saved state, its models per tree level, growing, felling and its logs.
#include "game/lumber/tree.h"

#include <algorithm>
#include <climits>

#include "engine/store/pref_store.h"
#include "engine/tween/tweens.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/world/world.h"
#include "game/business/registry.h"
#include "game/shell/sound_haptic_manager.h"
#include "game/shell/ui_manager.h"

namespace tw {

namespace {
void setShown(const Ref<GameObject>& object, bool shown) {
  if (object) object->setActive(shown);
}

// A missing parent or an index outside its children gives null, which callers test.
GameObject* childAt(const Ref<GameObject>& parent, int index) {
  if (!parent || index < 0 || index >= static_cast<int>(parent->childCount())) return nullptr;
  return parent->child(static_cast<std::size_t>(index));
}

// The growing tree's mesh: on the tree object or below it.
MeshRenderer* meshOf(const Ref<GameObject>& treeObj) {
  return treeObj ? treeObj->getComponentInChildren<MeshRenderer>(true) : nullptr;
}

bool hasDescendant(const GameObject& object, std::string_view name) {
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    const GameObject* child = object.child(i);
    if (child->name() == name || hasDescendant(*child, name)) return true;
  }
  return false;
}

// The swap undoes itself: PlantTree calls it when growth starts and again when it ends, restoring
// the first order. Meshes with fewer than two slots are left alone.
void swapFirstMaterials(const Ref<GameObject>& treeObj) {
  if (MeshRenderer* mesh = meshOf(treeObj); mesh && mesh->materialSlotCount() >= 2) mesh->swapMaterials(0, 1);
}
}  // namespace

void Tree::Start() {
  block = gameObject().getComponentInParent<Block>();
  dataKey = block ? block->stationKey(gameObject().name()) : gameObject().name();
  PrefStore& prefs = world().prefs();
  // The free planting is given once. The status key stays 1, so after the tree is felled and its
  // plot is for sale again, a restart does not plant it for nothing.
  if (firstFree && prefs.getInt(freeStatusKey(), 0) == 0) {
    prefs.setInt(freeStatusKey(), 1);
    prefs.setInt(dataKey, 1);
  }
  // The last payment step stores 0 one wait before the planting is stored; a game closed in
  // between would otherwise leave a plot that no payment can plant.
  if (!IsPlanted() && prefs.getInt(remainPriceKey(), -1) == 0) prefs.setInt(dataKey, 1);
  LoadTreeStatus(false);
}

// The saved key is the only record of planting, so code that plants or clears a plot must write it
// before calling LoadTreeStatus.
bool Tree::IsPlanted() const { return world().prefs().getInt(dataKey, 0) == 1; }

// A level needs both a model and a log pile, so 5 models with 4 piles count as 4. The minimum of 1
// keeps the clamp in SetupTreeLevel valid on an empty plot.
int Tree::LevelCount() const {
  const int models = treeRoot ? static_cast<int>(treeRoot->childCount()) : 0;
  const int piles = treeLogRoot ? static_cast<int>(treeLogRoot->childCount()) : 0;
  return std::max(1, std::min(models, piles));
}

GameObject* Tree::levelModel() const { return childAt(treeRoot, treeLevel); }
GameObject* Tree::logPile() const { return childAt(treeLogRoot, treeLevel); }

void Tree::SetupTreeLevel() {
  if (treeRoot)
    for (std::size_t i = 0; i < treeRoot->childCount(); ++i) treeRoot->child(i)->setActive(false);
  // A level past the plot's models (an upgrade the content was not made for) shows the last.
  const int areaLevel = block ? block->GetUpgradeLevel(Block::kTreeLevel) : 1;
  // Area levels start at 1 and child indices at 0: level 3 selects index 2, or index 1 on a plot
  // with only two levels.
  treeLevel = std::clamp(areaLevel - 1, 0, LevelCount() - 1);
  GameObject* model = levelModel();
  if (!model) return;
  model->setActive(true);
  // The order of a model's children matters: the first is the tree that grows, the second its
  // collider.
  treeObj = model->childCount() > 0 ? model->child(0) : nullptr;
  colliderObj = model->childCount() > 1 ? model->child(1) : nullptr;
  aniTree = model->getComponentInChildren<Animator>(true);
}

// With isPlant true a planted tree starts small and grows; with false, as on Start, it stands
// grown at once. An unplanted plot is shown for sale either way. The level is set up first because
// the later steps use the model it selects.
void Tree::LoadTreeStatus(bool isPlant) {
  SetupTreeLevel();
  if (IsPlanted()) {
    if (isPlant) {
      // Hidden while the tree is small; PlantTree shows it again when growth ends.
      setShown(colliderObj, false);
      if (treeObj) treeObj->setLocalScale(glm::vec3(kPlantedScale));
    } else {
      setShown(colliderObj, true);
    }
    setShown(holderObj, false);
    setShown(blockObj, true);
    if (isPlant) {
      PlantTree();
    } else if (block) {
      registry::append(block->waitingTrees, Ref<Tree>(this));
      isAvailable = true;
    } else {
      isAvailable = true;
    }
  } else {
    // The rest of a part-paid price is read back here, with the full price as the fallback.
    unlockPrice = static_cast<int>(world().prefs().getIntIn(remainPriceKey(), 0, INT_MAX, GetPrice()));
    if (unlockText) unlockText->setText("$" + UiManager::FormatNumber(unlockPrice));
    setShown(holderObj, true);
    setShown(blockObj, false);
  }
  setShown(treeStump, false);
}

void Tree::PlantTree() {
  if (!treeObj) return;
  swapFirstMaterials(treeObj);
  Ref<Tree> self(this);
  // The tree is listed and made available only when fully grown, so nobody is sent to a sapling.
  // The captured reference covers a plot destroyed during growth.
  scaleTo(*treeObj, kGrownScale, kGrowSeconds).onComplete([self] {
    if (!self) return;
    setShown(self->colliderObj, true);
    swapFirstMaterials(self->treeObj);
    if (self->block) registry::append(self->block->waitingTrees, self);
    self->isAvailable = true;
  });
}

void Tree::PlayCuttingEffect(bool isPlayer) {
  // Must be set before LeafEffect starts, as that loop runs until FinishCutting clears it.
  cutting = true;
  startSequence(LeafEffect(isPlayer));
}

Task Tree::LeafEffect(bool isPlayer) {
  while (true) {
    co_await wait(kSwingInterval);
    // Tested after the wait, so no leaves or swing are played on a tree felled in the meantime.
    if (!cutting) co_return;
    if (psLeaf) psLeaf->play();
    if (aniTree) aniTree->setBool(kSwing, true);
    // The method is called by its name as text, so renaming it means changing this string too.
    invoke("ResetTreeSwingAni", kSwingReset);
    if (isPlayer && SoundHapticManager::instance) SoundHapticManager::instance->Vibrate();
  }
}

void Tree::ResetTreeSwingAni() {
  if (aniTree) aniTree->setBool(kSwing, false);
}

void Tree::FinishCutting() {
  cutting = false;
  if (GameObject* model = levelModel()) model->setActive(false);
  setShown(treeStump, true);
  GameObject* pile = logPile();
  currLogs = pile ? pile->findChild(kLogsChild) : nullptr;
  if (pile) pile->setActive(true);
  // The number of logs comes from the content: as many as the pile's logs object has children.
  treeLogRemain = currLogs ? static_cast<int>(currLogs->childCount()) : 0;
  if (block) registry::append(block->waitingWoods, Ref<Tree>(this));
}

// Logs vanish from the last child down: with 5 left the count drops to 4 and child 4 is hidden.
// Taking the last one resets the plot, so callers need not do it.
bool Tree::TakeLog() {
  if (treeLogRemain <= 0) return false;
  --treeLogRemain;
  if (GameObject* log = childAt(currLogs, treeLogRemain)) log->setActive(false);
  if (treeLogRemain == 0) ResetTree();
  return true;
}

void Tree::ResetTree() {
  if (block) registry::remove(block->waitingWoods, this);
  if (GameObject* pile = logPile()) pile->setActive(false);
  // The logs were hidden one by one; they are shown again inside the hidden pile, ready for the
  // next felling.
  if (currLogs)
    for (std::size_t i = 0; i < currLogs->childCount(); ++i) currLogs->child(i)->setActive(true);
  PrefStore& prefs = world().prefs();
  prefs.setInt(dataKey, 0);
  // The purchase left 0 saved here. Without the full price, Start would take the plot as paid off
  // and plant it free.
  prefs.setInt(remainPriceKey(), GetPrice());
  startSequence(ShowForSaleLater());
}

// The stump stays until the delay ends and LoadTreeStatus hides it. The sale is already saved, so
// a game closed during the wait reopens with the plot for sale.
Task Tree::ShowForSaleLater() {
  co_await wait(kResaleDelay);
  LoadTreeStatus(true);
}

int Tree::upgradeLimit(std::string_view key) const { return key == Block::kTreeLevel ? LevelCount() : 0; }

void Tree::checkContent(std::vector<std::string>& problems) const {
  if (!treeRoot || treeRoot->childCount() == 0)
    problems.push_back("Tree has no treeRoot with a model per level");
  if (!treeLogRoot || treeLogRoot->childCount() == 0)
    problems.push_back("Tree has no treeLogRoot with a log pile per level");
  // Play goes on with the smaller number, as LevelCount does, but the extra models or piles would
  // never be shown.
  if (treeRoot && treeLogRoot && treeRoot->childCount() != treeLogRoot->childCount())
    problems.push_back("Tree has " + std::to_string(treeRoot->childCount()) + " tree models but " +
                       std::to_string(treeLogRoot->childCount()) + " log piles");
  if (treeRoot)
    for (std::size_t i = 0; i < treeRoot->childCount(); ++i)
      if (treeRoot->child(i)->childCount() < 2)
        problems.push_back("Tree model " + std::to_string(i) + " lacks the tree and collider objects");
  if (treeLogRoot)
    for (std::size_t i = 0; i < treeLogRoot->childCount(); ++i)
      if (!treeLogRoot->child(i)->findChild(kLogsChild))
        problems.push_back("Tree log pile " + std::to_string(i) + " has no child \"logs\"");
  for (std::string_view trigger : {kTreeTrigger, kCutDownTreeTrigger, kWoodTrigger})
    if (!hasDescendant(gameObject(), trigger))
      problems.push_back("Tree has no volume \"" + std::string(trigger) + "\"");
}

}  // namespace tw
