#include "game/shell/main_menu.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/shell/level_catalog.h"

namespace tw {

void MainMenu::Start() { world().loadScene(chooseScene()); }

int MainMenu::chooseScene() const {
  const PrefStore& prefs = world().prefs();
  if (!prefs.hasKey(LevelCatalog::kLastLevelKey)) return kGameScene;
  // A number stored under the key reads as an empty name, which no level has.
  const std::string remembered = prefs.getString(LevelCatalog::kLastLevelKey);
  const LevelCatalog* catalog = LevelCatalog::of(world());
  const BuildList::PlayableLevel* level = catalog ? catalog->find(remembered) : nullptr;
  // The start-up never opens itself again: the game would never get past it.
  if (level && level->buildIndex != world().currentScene()) return level->buildIndex;
  logWarning("the last level played, \"" + remembered +
             "\", is not a playable level of the build list; opening build index " +
             std::to_string(kGameScene));
  return kGameScene;
}

}  // namespace tw
