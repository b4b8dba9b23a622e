// The desktop game: the world set up as for headless runs, but with the real clock, the player's
// save file, sound and a window that runs it until the player closes it (or a screenshot is taken).
#include "app/play_command.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/game_setup.h"
#include "game/registry/register_game.h"
#include "engine/audio/audio_service.h"
#include "engine/audio_openal/audio_output.h"
#include "engine/platform/clock.h"
#include "engine/reflect/type_info.h"
#include "engine/render/game_window.h"
#include "engine/store/pref_store.h"
#include "engine/visual/material_library.h"
#include "engine/world/world.h"

namespace tw {

std::string defaultPlayLevel(const std::vector<std::pair<std::string, int>>& levels) {
  for (const auto& [name, index] : levels)
    if (name == "eggfarm") return name;
  return "demo";
}

namespace {

void printFrameStats(const GameWindow& window) {
  const FrameStats& stats = window.stats();
  Json out;
  out["frames"] = stats.count();
  out["framesPerSecond"] = window.framesPerSecond();
  out["medianMs"] = stats.medianSeconds() * 1000;
  out["p90Ms"] = stats.percentileSeconds(0.9) * 1000;
  out["windowSize"] = {window.windowSize().x, window.windowSize().y};
  out["videoDriver"] = window.videoDriver();
  out["renderer"] = window.glRenderer();
  std::cout << out.dump(2) << std::endl;
}

}  // namespace

int runPlay(const PlayOptions& options) {
  if (!options.screenshot.empty() && !(std::isfinite(options.after) && options.after >= 0)) {
    std::fprintf(stderr, "error: --after must be zero or more seconds\n");
    return 2;
  }
  registerGameComponents();
  try {
    GameContent content = GameContent::find();
    int buildIndex = -1;
    if (options.scene.empty()) {
      const std::string level =
          options.level.empty() ? defaultPlayLevel(content.buildList.levels) : options.level;
      buildIndex = content.buildList.levelIndex(level);
      if (buildIndex < 0) {
        std::string known;
        for (const auto& [name, index] : content.buildList.levels)
          known += (known.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "error: no level \"%s\"; levels: %s\n", level.c_str(), known.c_str());
        return 2;
      }
    }

    WindowSettings settings;
    settings.lowPower = options.lowPower;
    settings.contentRoot = content.root;
    std::string error;
    std::unique_ptr<GameWindow> window = GameWindow::open(settings, error);
    if (!window) {
      std::fprintf(stderr,
                   "play: %s\n"
                   "play: the desktop game needs a display; `thumbworks sim` runs the game without one\n",
                   error.c_str());
      return 3;
    }

    const std::filesystem::path savePath =
        options.save.empty() ? PrefStore::defaultPath() : std::filesystem::path(options.save);
    std::unique_ptr<PrefStore> store = PrefStore::open(savePath);
    SystemUtcClock clock;
    World world;
    world.setPrefs(store.get());
    world.setClock(&clock);
    content.connect(world);
    world.ensureService<AudioService>().setBackend(openAudioOutput());
    world.ensureService<MaterialLibrary>().loadFromContent(content.root);
    if (buildIndex >= 0)
      world.loadSceneNow(buildIndex);
    else
      content.loader.load(world, options.scene);

    const bool screenshot = !options.screenshot.empty();
    bool capturing = false;
    while (window->runFrame(world)) {
      if (capturing) break;
      if (screenshot && world.time().unscaledTime >= options.after) {
        // Written at the end of the next frame, from the picture that frame draws.
        window->captureNextFrame(options.screenshot);
        capturing = true;
      }
    }
    if (options.frameStats) printFrameStats(*window);
    if (screenshot) {
      if (!window->lastCaptureWritten()) {
        std::fprintf(stderr, "play: the window was closed before the screenshot\n");
        return 1;
      }
      if (!*window->lastCaptureWritten()) {
        std::fprintf(stderr, "play: cannot write %s\n", options.screenshot.c_str());
        return 1;
      }
    }
    return 0;
  } catch (const SceneError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
}

}  // namespace tw
