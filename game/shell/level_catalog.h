// The levels a player can move between, as the build list names them, and the memory of the last
// one played: a world service, so that the start-up scene, the level menu and every level's start
// read one list whatever scene is loaded.
//
// "LastLevel" (text): the build-list name of the last playable level whose scene started. It is
// written when such a scene has loaded, before anything in it starts. A save that has never left
// the start-up's own choice (build index 1) holds none, since the start-up opens that level
// without one. The game sets the service up from the content's build list (app/game_setup.cpp);
// a world without it has no levels to choose and remembers none. Depends on engine/scene (the
// build list) and engine/store.
#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/scene_loader.h"
#include "engine/world/world.h"
#include "engine/world/world_service.h"

namespace tw {

class LevelCatalog : public WorldService {
 public:
  static constexpr std::string_view kLastLevelKey = "LastLevel";
  // What the start-up scene opens when no playable level is remembered.
  static constexpr int kDefaultLevelScene = 1;

  explicit LevelCatalog(BuildList list) : list_(std::move(list)) {}

  // The world's catalog; null when the game has none.
  static LevelCatalog* of(const World& world) { return world.service<LevelCatalog>(); }

  const std::vector<BuildList::PlayableLevel>& playable() const { return list_.playable; }
  const BuildList::PlayableLevel* find(std::string_view name) const { return list_.playableLevel(name); }
  // The playable level whose scene the world has loaded; null in any other scene.
  const BuildList::PlayableLevel* current(const World& world) const;

  void onSceneLoaded(World& world) override;

 private:
  BuildList list_;
};

}  // namespace tw
