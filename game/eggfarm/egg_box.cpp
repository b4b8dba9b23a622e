// Egg box: the saved count, the shown slots and the shake of the open box.
#include "game/eggfarm/egg_box.h"

#include <string>

#include "engine/tween/tweens.h"
#include "engine/world/game_object.h"
#include "engine/world/world.h"
#include "game/eggfarm/egg.h"

namespace tw {

namespace {
// Runs the box's shake, its amount label and its content check. A landing egg calls Shake first
// and AddToLast only if there is room, so a full box shakes too.
constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeStrength = 0.5f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;
}  // namespace

void EggBox::Shake() {
  if (isShaking || !boxOpen) return;
  isShaking = true;
  // The callback tests this reference because the box may be gone before the shake ends.
  Ref<EggBox> self(this);
  shakeScale(*boxOpen, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true)
      .onComplete([self] {
        if (self) self->isShaking = false;
      });
}

void EggBox::checkContent(std::vector<std::string>& problems) const {
  // A holder with no children passes; only existing children are tested for an Egg.
  if (!eggBox)
    problems.push_back("EggBox has no eggBox holder of egg slots");
  else
    for (std::size_t i = 0; i < eggBox->childCount(); ++i)
      if (!eggBox->child(i)->getComponent<Egg>())
        problems.push_back("EggBox slot \"" + eggBox->child(i)->name() + "\" has no Egg");
  if (!eggDest) problems.push_back("EggBox has no eggDest");
  for (const char* trigger : {Egg::kIntakeTrigger, kPickTrigger})
    if (!EggBlock::HasTriggerVolume(gameObject(), trigger))
      problems.push_back(std::string("EggBox has no trigger volume \"") + trigger +
                         "\" tagged \"Trigger\" among its children");
}

void EggBox::countShown() {
  // With 3 eggs and room for 12 the label reads "3/12".
  if (amountText) amountText->setText(std::to_string(count) + "/" + std::to_string(maxCapacity));
}

}  // namespace tw
