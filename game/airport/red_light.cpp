// RedLight: the sign follows the spawner's report every frame.
#include "game/airport/red_light.h"

#include "game/business/spawn_manager.h"

namespace tw {

void RedLight::Start() { spawner = SpawnManager::instance; }

void RedLight::Update() {
  SpawnManager* s = spawner.get();
  if (!s) return;
  const std::string name = s->GetBlockIndicator();
  // An empty name means nothing needs the player: the whole sign is hidden, and its pictures and
  // count stay as they were until a name comes back.
  if (name.empty()) {
    if (root) root->setActive(false);
    return;
  }
  if (root) root->setActive(true);
  // The picture is chosen by exact name; a name that matches none hides them all, while the count
  // is still written.
  for (const Ref<GameObject>& thumb : thumbList)
    if (thumb) thumb->setActive(thumb->name() == name);
  if (text) text->setText(std::to_string(s->GetIndicatorValueByBlockName(name)));
}

void RedLight::checkContent(std::vector<std::string>& problems) const {
  if (!root) problems.push_back("RedLight.root is not set");
  if (!text) problems.push_back("RedLight.text is not set");
  if (thumbList.empty()) problems.push_back("RedLight.thumbList is empty");
}

}  // namespace tw
