#include "app/check_command.h"

#include <cstdio>

#include "app/game_setup.h"
#include "game/registry/register_game.h"
#include "game/shell/area_names.h"

namespace tw {

int runCheck(const std::vector<std::string>& files) {
  registerGameComponents();
  GameContent content = GameContent::find();
  std::vector<std::string> scenes = files.empty() ? content.buildList.scenes : files;
  int bad = 0;
  for (const auto& scene : scenes) {
    const auto problems = content.loader.check(scene);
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
}

}  // namespace tw
