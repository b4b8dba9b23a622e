#include "app/check_command.h"

#include <cstdio>
#include <exception>

#include "app/game_setup.h"
#include "engine/ui/icon_set.h"
#include "engine/world/world.h"
#include "game/registry/register_game.h"
#include "game/shell/area_names.h"

namespace tw {

namespace {

// Every image's sprite must be one the icon set draws, or it shows as a flat square.
std::vector<std::string> spriteProblems(const SceneLoader& loader, const std::string& scene,
                                        const IconSet& icons) {
  World scratch;
  std::vector<std::string> problems;
  for (const auto& root : loader.build(scratch, scene))
    for (auto& p : unknownSprites(*root, icons)) problems.push_back(scene + ": " + p);
  return problems;
}

}  // namespace

int runCheck(const std::vector<std::string>& files) {
  registerGameComponents();
  try {
    GameContent content = GameContent::find();
    std::vector<std::string> scenes = files.empty() ? content.buildList.scenes : files;
    int bad = 0;
    IconSet icons;
    try {
      icons = IconSet::loadFromContent(content.root);
    } catch (const IconSetError& e) {
      for (const auto& p : e.problems()) std::fprintf(stderr, "%s\n", p.c_str());
      ++bad;
    }
    for (const auto& scene : scenes) {
      std::vector<std::string> problems;
      try {
        problems = content.loader.check(scene);
      } catch (const std::exception& e) {
        // A component's own check tripping over content is the content's problem, not a crash.
        problems.push_back(scene + ": cannot be checked: " + e.what());
      }
      if (problems.empty()) {
        for (const auto& p : spriteProblems(content.loader, scene, icons)) problems.push_back(p);
      }
      for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
      if (!problems.empty()) ++bad;
    }
    // Areas name save keys in the one store all levels share, so a name is one level's only.
    const std::vector<std::filesystem::path> paths(scenes.begin(), scenes.end());
    const auto shared = checkAreaNamesAcrossScenes(content.loader, paths);
    for (const auto& p : shared) std::fprintf(stderr, "%s\n", p.c_str());
    if (!shared.empty()) ++bad;
    if (bad) {
      std::fprintf(stderr, "%d of %zu scenes have problems\n", bad, scenes.size());
      return 1;
    }
    std::printf("%zu scenes checked, no problems\n", scenes.size());
    return 0;
  } catch (const SceneError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

}  // namespace tw
