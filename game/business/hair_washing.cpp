// The hair-wash mini-game: its bubbles, their shampoo and its finish.
#include "game/business/hair_washing.h"

#include "engine/visual/mesh_renderer.h"
#include "engine/world/game_object.h"

namespace tw {

void HairWashing::Start() { loadBubbles(); }

void HairWashing::loadBubbles() {
  // Loads once: appearNext erases shown bubbles from the list, and a second fill would bring them
  // back.
  if (loaded_) return;
  loaded_ = true;
  bubbles.clear();
  if (!bubbleRoot) return;
  for (std::size_t i = 0; i < bubbleRoot->childCount(); ++i) bubbles.push_back(bubbleRoot->child(i));
}

void HairWashing::SetMaterial(int index) {
  loadBubbles();
  // With three materials, 0 to 2 pass; the sign is tested before the cast, which would turn -1
  // into a huge number.
  if (index < 0 || static_cast<std::size_t>(index) >= materials.size()) return;
  const std::string& material = materials[static_cast<std::size_t>(index)];
  for (const Ref<GameObject>& bubble : bubbles) {
    if (!bubble) continue;
    for (MeshRenderer* renderer : bubble->getComponentsInChildren<MeshRenderer>(true))
      renderer->material = material;
  }
}

void HairWashing::finishLook() {
  if (psBubblePop) psBubblePop->play();
  if (bubbleRoot) bubbleRoot->setActive(false);
}

void HairWashing::checkContent(std::vector<std::string>& problems) const {
  // With no root the list stays empty, so a press only waits out the 0.5 s pause and finishes.
  if (!bubbleRoot) problems.push_back("no bubbleRoot: there are no bubbles to wash with");
}

}  // namespace tw
