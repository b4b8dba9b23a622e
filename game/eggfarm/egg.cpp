// Egg colours by level and the slide's end in an egg box.
#include "game/eggfarm/egg.h"

#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "engine/world/game_object.h"
#include "engine/world/world.h"
#include "game/eggfarm/egg_box.h"

namespace tw {

namespace {
constexpr float kIntakeJumpHeight = 0.25f;
constexpr float kIntakeJumpSeconds = 0.5f;
}  // namespace

std::optional<Egg::Color> Egg::ColorForLevel(int eggLevel) {
  if (eggLevel <= 0) return std::nullopt;
  if (eggLevel == 1) return Color::White;
  return eggLevel == 2 ? Color::Orange : Color::Purple;
}

void Egg::OnEnable() { applyColor(); }

void Egg::applyColor() {
  const std::optional<Color> color = ColorForLevel(level);
  if (!color || !meshRenderer) return;
  const auto index = static_cast<std::size_t>(*color);
  if (index >= colorMaterials.size()) return;
  meshRenderer->material = colorMaterials[index];
}

void Egg::OnTriggerEnter(Collider& other) {
  const GameObject& volume = other.gameObject();
  if (!sliding_ || !volume.compareTag(kTriggerTag) || volume.name() != kIntakeTrigger) return;
  // The jump into a box can carry the egg out of the intake and back in; the first box keeps it.
  if (takenByBox_) return;
  killTweens(gameObject());
  EggBox* box = volume.getComponentInParent<EggBox>();
  if (!box) return;
  enterBox(*box);
}

void Egg::enterBox(EggBox& box) {
  takenByBox_ = true;
  GameObject& self = gameObject();
  glm::vec3 target = self.position();
  if (box.eggDest) {
    const glm::vec3 dest = box.eggDest->position();
    target.y = dest.y;
    target.z = dest.z;
  }
  Ref<EggBox> boxRef(&box);
  Ref<Egg> eggRef(this);
  jump(self, target, kIntakeJumpHeight, 1, kIntakeJumpSeconds).onComplete([boxRef, eggRef] {
    if (!eggRef) return;
    if (EggBox* b = boxRef.get()) {
      b->Shake();
      // An egg that finds the box full is lost.
      if (b->count < b->maxCapacity) b->AddToLast(eggRef->level);
    }
    GameObject& egg = eggRef->gameObject();
    egg.setActive(false);
    egg.world().destroy(egg);
  });
}

void Egg::checkContent(std::vector<std::string>& problems) const {
  if (colorMaterials.size() < 3)
    problems.push_back("Egg needs three colorMaterials (white, orange, purple), has " +
                       std::to_string(colorMaterials.size()));
  if (!meshRenderer) problems.push_back("Egg has no meshRenderer");
}

void showEggSlot(GameObject* slot, int level) {
  if (!slot) return;
  if (Egg* egg = slot->getComponent<Egg>()) egg->level = level;
  slot->setActive(true);
}

}  // namespace tw
