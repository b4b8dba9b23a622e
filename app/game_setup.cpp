#include "app/game_setup.h"

#include "engine/anim/controller_library.h"
#include "engine/anim/register_anim.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/register_audio.h"
#include "engine/control/character_mover.h"
#include "engine/input/register_input.h"
#include "engine/nav/nav.h"
#include "engine/physics/register_physics.h"
#include "engine/ui/register_ui.h"
#include "engine/visual/register_visual.h"
#include "engine/world/world.h"
#include "game/demo/demo_components.h"
#include "game/eggfarm/register_eggfarm.h"
#include "game/shell/register_shell.h"

namespace tw {

void registerAllComponents() {
  registerPhysicsComponents();
  registerNavComponents();
  registerAnimComponents();
  registerInputComponents();
  registerControlComponents();
  registerUiComponents();
  registerVisualComponents();
  registerAudioComponents();
  registerShellComponents();
  registerEggfarmComponents();
  registerDemoComponents();
}

GameContent GameContent::find() {
  std::filesystem::path root = findContentRoot();
  BuildList list = BuildList::read(root);
  setAnimationContentRoot(root);
  return GameContent{root, std::move(list), SceneLoader(root)};
}

std::filesystem::path GameContent::sceneFile(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList.scenes.size())) return {};
  return buildList.scenes[static_cast<std::size_t>(buildIndex)];
}

void GameContent::connect(World& world) const {
  world.ensureService<AudioService>().setSoundFolder(root / "sounds");
  world.setSceneLoader([this](World& w, int index) {
    const auto file = sceneFile(index);
    if (file.empty()) throw SceneError({"there is no scene with build index " + std::to_string(index)});
    loader.load(w, file);
  });
}

}  // namespace tw
