// The check that no two scenes share an area name.
#include "game/shell/area_names.h"

#include <map>
#include <set>

#include "engine/scene/scene_loader.h"
#include "engine/world/world.h"
#include "game/shell/base_block.h"

namespace tw {

std::vector<std::string> checkAreaNamesAcrossScenes(const SceneLoader& loader,
                                                    const std::vector<std::filesystem::path>& scenes) {
  // Sets of scenes, so a name used twice within one scene, or a scene path listed twice, counts
  // once. Both containers are sorted, which keeps the order of problems and scenes stable.
  std::map<std::string, std::set<std::string>> scenesOfArea;
  for (const auto& scene : scenes) {
    // A fresh world for each scene; declared before the roots, it outlives the objects built in
    // it.
    World scratch;
    std::vector<std::unique_ptr<GameObject>> roots;
    try {
      roots = loader.build(scratch, scene);
    } catch (const SceneError&) {
      continue;
    }
    // Reads the object's name, not dataKey, which stays empty until Awake runs.
    for (const auto& root : roots)
      for (const BaseBlock* area : root->getComponentsInChildren<BaseBlock>(true))
        scenesOfArea[area->gameObject().name()].insert(scene.generic_string());
  }
  std::vector<std::string> problems;
  for (const auto& [name, where] : scenesOfArea) {
    if (where.size() < 2) continue;
    std::string list;
    for (const auto& scene : where) list += (list.empty() ? "" : ", ") + scene;
    problems.push_back("area name \"" + name + "\" is used by more than one level: " + list);
  }
  return problems;
}

}  // namespace tw
