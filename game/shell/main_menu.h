// The start-up scene's only object: as soon as it is active it opens the last level played
// ("LastLevel", game/shell/level_catalog.h) when that is a playable level of the build list, else
// the game scene at build index 1. A remembered name that is no longer one (a level taken out of
// the build list, a scene that is not a level, an edited save) falls back to build index 1 and
// says so in the developer log. Depends on the level catalog.
#pragma once

#include "engine/reflect/reflect.h"
#include "game/shell/level_catalog.h"

namespace tw {

class MainMenu : public Component {
  TW_COMPONENT(MainMenu)
  static constexpr int kGameScene = LevelCatalog::kDefaultLevelScene;
  void Start() override;

  // The build index the start-up opens for what the store remembers.
  int chooseScene() const;
};

}  // namespace tw
