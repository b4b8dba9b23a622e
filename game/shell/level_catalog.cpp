// Which level is playing, and remembering it for the next start of the game.
#include "game/shell/level_catalog.h"

#include <string>

#include "engine/store/pref_store.h"
#include "engine/world/world.h"

namespace tw {

const BuildList::PlayableLevel* LevelCatalog::current(const World& world) const {
  return list_.playableAtBuildIndex(world.currentScene());
}

void LevelCatalog::onSceneLoaded(World& world) {
  const BuildList::PlayableLevel* level = current(world);
  if (!level) return;
  PrefStore& prefs = world.prefs();
  // Nothing to remember yet: the start-up opens this level anyway, and a save that only ever
  // played it stays as it was before levels were remembered.
  if (!prefs.hasKey(kLastLevelKey) && level->buildIndex == kDefaultLevelScene) return;
  prefs.setString(kLastLevelKey, level->name);
}

}  // namespace tw
