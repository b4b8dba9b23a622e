/*
 * Finds the content folder and its scene list, then wires sounds, levels and scene loading into a
 * world.
 */
#include "app/game_setup.h"

#include "engine/anim/controller_library.h"
#include "engine/audio/audio_service.h"
#include "engine/world/world.h"
#include "game/shell/level_catalog.h"

namespace tw {

GameContent GameContent::find() {
  std::filesystem::path root = findContentRoot();
  BuildList list = BuildList::read(root);
  setAnimationContentRoot(root);
  // Scenes are untrusted input: an animator names a controller inside the content folder only.
  confineAnimationContent(true);
  return GameContent{root, std::move(list), SceneLoader(root)};
}

// An index outside the list gives an empty path, which the loader set in `connect` turns into a
// SceneError.
std::filesystem::path GameContent::sceneFile(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList.scenes.size())) return {};
  return buildList.scenes[static_cast<std::size_t>(buildIndex)];
}

void GameContent::connect(World& world) const {
  world.ensureService<AudioService>().setSoundFolder(root / "sounds");
  if (!LevelCatalog::of(world)) world.emplaceService<LevelCatalog>(buildList);
  // The lambda keeps `this`, so the GameContent must stay alive and in place while the world can
  // load scenes.
  world.setSceneLoader([this](World& w, int index) {
    const auto file = sceneFile(index);
    if (file.empty()) throw SceneError({"there is no scene with build index " + std::to_string(index)});
    loader.load(w, file);
  });
}

}  // namespace tw
