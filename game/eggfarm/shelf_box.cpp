// Shelf: the saved count, the shown slots, the count label and where the next egg goes.
#include "game/eggfarm/shelf_box.h"

#include <algorithm>

#include "engine/store/pref_store.h"
#include "engine/world/game_object.h"
#include "engine/world/world.h"
#include "game/eggfarm/egg.h"

namespace tw {

namespace {
constexpr const char* kUnloadTrigger = "EggShelfTrigger";
}  // namespace

void ShelfBox::Start() {
  block = gameObject().getComponentInParent<EggBlock>();
  dataKey = block ? block->objectKey(gameObject().name()) : gameObject().name();
  maxCapacity = eggBox ? static_cast<int>(eggBox->childCount()) : 0;
  // A shelf holds 0 to maxCapacity eggs. A stored count outside that (a shelf given fewer slots
  // since the save) is brought back into it, so no egg is taken from a slot that is not there.
  const auto stored = world().prefs().getInt(dataKey + kCountSuffix, 0);
  count = static_cast<int>(std::clamp<std::int64_t>(stored, 0, maxCapacity));
  for (int i = 0; i < count; ++i)
    if (GameObject* s = slot(i)) s->setActive(true);
  showAmount();
}

GameObject* ShelfBox::slot(int index) const {
  if (!eggBox || index < 0) return nullptr;
  return eggBox->child(static_cast<std::size_t>(index));
}

void ShelfBox::storeCount() { world().prefs().setInt(dataKey + kCountSuffix, count); }

void ShelfBox::showAmount() {
  if (amountText) amountText->setText(std::to_string(count) + "/" + std::to_string(maxCapacity));
}

void ShelfBox::AddToLast(int eggLevel) {
  if (count >= maxCapacity) return;
  showEggSlot(slot(count), eggLevel);
  ++count;
  storeCount();
  showAmount();
}

void ShelfBox::RemoveLast() {
  if (count <= 0) return;
  if (GameObject* s = slot(count - 1)) s->setActive(false);
  --count;
  storeCount();
  showAmount();
}

GameObject* ShelfBox::GetLast() const {
  if (count <= 0) return nullptr;
  return slot(std::min(maxCapacity, count) - 1);
}

glm::vec3 ShelfBox::GetPositionToAdd() const {
  const GameObject* target = slot(count < maxCapacity ? count : 0);
  // A shelf without slots has nowhere better to send an egg than itself.
  return target ? target->position() : gameObject().position();
}

void ShelfBox::checkContent(std::vector<std::string>& problems) const {
  if (!eggBox)
    problems.push_back("ShelfBox has no eggBox holder of egg slots");
  else
    for (std::size_t i = 0; i < eggBox->childCount(); ++i)
      if (!eggBox->child(i)->getComponent<Egg>())
        problems.push_back("ShelfBox slot \"" + eggBox->child(i)->name() + "\" has no Egg");
  if (!amountText) problems.push_back("ShelfBox has no amountText");
  if (!EggBlock::HasTriggerVolume(gameObject(), kUnloadTrigger))
    problems.push_back(std::string("ShelfBox has no trigger volume \"") + kUnloadTrigger +
                       "\" tagged \"Trigger\" among its children");
}

}  // namespace tw
