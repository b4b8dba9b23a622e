// Shelf: the saved count, the shown slots, the count label and where the next egg goes.
#include "game/eggfarm/shelf_box.h"

#include "engine/world/game_object.h"
#include "engine/world/world.h"
#include "game/eggfarm/egg.h"

namespace tw {

namespace {
constexpr const char* kUnloadTrigger = "EggShelfTrigger";
}  // namespace

void ShelfBox::countShown() {
  if (amountText) amountText->setText(std::to_string(count) + "/" + std::to_string(maxCapacity));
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
