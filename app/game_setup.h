// What every way of running the game shares: the content folder and the scene list wired
// into a world (the component classes are registered by game/registry).
#pragma once

#include <filesystem>

#include "engine/scene/scene_loader.h"

namespace tw {

class World;

struct GameContent {
  std::filesystem::path root;
  BuildList buildList;
  SceneLoader loader;

  // Throws SceneError when the build list cannot be read.
  static GameContent find();
  std::filesystem::path sceneFile(int buildIndex) const;
  // Lets world.loadScene(index) load the build list's scenes, and gives the world the build
  // list's playable levels (game/shell/level_catalog.h).
  void connect(World& world) const;
};

}  // namespace tw
