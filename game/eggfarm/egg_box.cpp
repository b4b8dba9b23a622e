// Egg box: the saved count, the shown slots and the shake of the open box.
#include "game/eggfarm/egg_box.h"

#include <algorithm>

#include "engine/store/pref_store.h"
#include "engine/tween/tweens.h"
#include "engine/world/game_object.h"
#include "engine/world/world.h"
#include "game/eggfarm/egg.h"

namespace tw {

namespace {
constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeStrength = 0.5f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;
}  // namespace

void EggBox::Start() {
  block = gameObject().getComponentInParent<EggBlock>();
  dataKey = block ? block->objectKey(gameObject().name()) : gameObject().name();
  maxCapacity = eggBox ? static_cast<int>(eggBox->childCount()) : 0;
  // A count above the slots is kept (the slots just stay full); a negative one is not a count.
  count = std::max<int>(0, static_cast<int>(world().prefs().getInt(dataKey + kCountSuffix, 0)));
  const int shown = std::min(count, maxCapacity);
  for (int i = 0; i < shown; ++i)
    if (GameObject* s = slot(i)) s->setActive(true);
}

GameObject* EggBox::slot(int index) const {
  if (!eggBox || index < 0) return nullptr;
  return eggBox->child(static_cast<std::size_t>(index));
}

void EggBox::storeCount() { world().prefs().setInt(dataKey + kCountSuffix, count); }

void EggBox::AddToLast(int eggLevel) {
  if (count >= maxCapacity) return;
  showEggSlot(slot(count), eggLevel);
  ++count;
  storeCount();
}

void EggBox::RemoveLast() {
  if (count <= 0) return;
  if (count <= maxCapacity)
    if (GameObject* s = slot(count - 1)) s->setActive(false);
  --count;
  storeCount();
}

GameObject* EggBox::GetLast() const {
  if (count <= 0) return nullptr;
  return slot(std::min(maxCapacity, count) - 1);
}

void EggBox::Shake() {
  if (isShaking || !boxOpen) return;
  isShaking = true;
  Ref<EggBox> self(this);
  shakeScale(*boxOpen, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true)
      .onComplete([self] {
        if (self) self->isShaking = false;
      });
}

void EggBox::checkContent(std::vector<std::string>& problems) const {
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

}  // namespace tw
