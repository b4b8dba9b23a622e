// The desktop game: the world set up as for headless runs, but with the real clock, the player's
// save file, sound and a window that runs it until the player closes it (or a screenshot is
// taken, or --seconds are up). With --bot the autopilot plays through the same inputs as in
// `sim --bot`, into a temporary save unless --save names one: a bot never spends a player's cash.
#include "app/play_command.h"

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>

#include "app/game_setup.h"
#include "app/script_runner.h"
#include "app/trace_file.h"
#include "autopilot/autopilot_persona.h"
#include "autopilot/autopilot_session.h"
#include "engine/audio/audio_service.h"
#include "engine/audio_openal/audio_output.h"
#include "engine/input/virtual_joystick.h"
#include "engine/platform/clock.h"
#include "engine/render/game_window.h"
#include "engine/store/pref_store.h"
#include "engine/visual/material_library.h"
#include "engine/world/type_info.h"
#include "engine/world/world.h"
#include "game/business/player_controller.h"
#include "game/eggfarm/egg_player_controller.h"
#include "game/registry/register_game.h"

namespace tw {

std::string defaultPlayLevel(const std::vector<std::pair<std::string, int>>& levels) {
  for (const auto& [name, index] : levels)
    if (name == "eggfarm") return name;
  return "demo";
}

namespace {

// A start-up scene hands over to the game's scene in its first frame; a few frames are plenty
// to see whether the level's player turns up.
constexpr int kProbeFrames = 5;

// Why the autopilot cannot play the level once its scene has started; empty when it can. Loaded
// in a world of its own with a store in memory, before any window or save is opened, so that a
// level it cannot play is refused like any other bad argument.
std::string autopilotPlayProblem(const GameContent& content, int buildIndex, const std::string& levelName,
                                 const std::string& scene) {
  std::unique_ptr<PrefStore> store = PrefStore::openInMemory();
  SystemUtcClock clock;
  World world;
  world.setPrefs(store.get());
  world.setClock(&clock);
  content.connect(world);
  if (buildIndex >= 0)
    world.loadSceneNow(buildIndex);
  else
    content.loader.load(world, scene);
  std::string problem;
  for (int frame = 0; frame < kProbeFrames; ++frame) {
    world.step(1.0 / 60);
    problem = AutopilotSession::playProblem(world, levelName);
    if (problem.empty()) return problem;
  }
  return problem;
}

// The bot's save when --save names none: a folder of its own under the temp directory, removed
// with everything the store kept beside the file (its journal) when the run ends.
class ScratchSave {
 public:
  ScratchSave() = default;
  ScratchSave(const ScratchSave&) = delete;
  ScratchSave& operator=(const ScratchSave&) = delete;
  ~ScratchSave() {
    if (dir_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // False when no folder could be made.
  bool make() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "thumbworks-bot-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) return false;
    dir_ = pattern;
    return true;
  }
  std::filesystem::path file() const { return dir_ / "save.db"; }

 private:
  std::filesystem::path dir_;
};

// The window sets the stick from the player's keys and pad at the start of every frame, which
// would undo the autopilot's (or a script's) hold on it; so what `steer` holds reaches the window
// as the pad's stick. A player's keys or drag still win over it, as they win over a pad.
class BotStick {
 public:
  void beforeFrame(World& world, DesktopInput& input, const std::function<void()>& steer) {
    VirtualJoystick* stick = steered(world);
    // Cleared first so that what is held afterwards is the steering's alone; the window sets
    // the stick again before the world reads it.
    if (stick) stick->setDirection(glm::vec2(0.0f));
    steer();
    if (!stick || stick->isPressed()) return;
    const glm::vec2 held = stick->direction();
    if (held != glm::vec2(0.0f)) {
      input.gamepadStick({held.x, -held.y});  // a pad's y points down
      holding_ = true;
    } else if (holding_) {
      input.gamepadStick(glm::vec2(0.0f));
      holding_ = false;
    }
  }

 private:
  // The stick the window steers: the first enabled one.
  static VirtualJoystick* steered(World& world) {
    for (VirtualJoystick* stick : world.findObjectsOfType<VirtualJoystick>())
      if (stick->enabled()) return stick;
    return nullptr;
  }

  bool holding_ = false;
};

// How far the player's character went over the ground, summed frame by frame: the farm's player
// or a business level's, whichever the level has.
class Trail {
 public:
  void afterFrame() {
    const CarryingPlayer* player = EggPlayerController::instance;
    if (!player) player = PlayerController::instance;
    if (!player) return;
    // A level loaded over the last puts its own player somewhere else: no walk between the two.
    const glm::vec3 at = player->gameObject().position();
    if (player == followed_) meters_ += glm::length(glm::vec2(at.x - last_.x, at.z - last_.z));
    followed_ = player;
    last_ = at;
  }
  double meters() const { return meters_; }

 private:
  const CarryingPlayer* followed_ = nullptr;  // whose position last_ is
  glm::vec3 last_{0.0f};
  double meters_ = 0;
};

Json frameStatsJson(const GameWindow& window) {
  const FrameStats& stats = window.stats();
  Json out;
  out["frames"] = stats.count();
  out["framesPerSecond"] = window.framesPerSecond();
  out["medianMs"] = stats.medianSeconds() * 1000;
  out["p90Ms"] = stats.percentileSeconds(0.9) * 1000;
  out["windowSize"] = {window.windowSize().x, window.windowSize().y};
  out["videoDriver"] = window.videoDriver();
  out["renderer"] = window.glRenderer();
  out["renderScale"] = window.renderScale();
  return out;
}

// The combinations refused before anything starts; empty when the options fit together.
std::string optionsProblem(const PlayOptions& options) {
  if (!options.screenshot.empty() && !(std::isfinite(options.after) && options.after >= 0))
    return "--after must be zero or more seconds";
  if (options.seconds && !(std::isfinite(*options.seconds) && *options.seconds >= 0))
    return "--seconds must be zero or more";
  if (!options.bot && (!options.reportDir.empty() || options.persona != AutopilotOptions::kDefaultPersona))
    return "--persona and --report go with --bot";
  if (options.bot && !options.scriptFile.empty()) return "--script and --bot both steer the player; give one";
  if (options.bot && !findPersona(options.persona))
    return "no persona \"" + options.persona + "\"; personas: " + personaList();
  return "";
}

}  // namespace

int runPlay(const PlayOptions& options) {
  if (const std::string problem = optionsProblem(options); !problem.empty()) {
    std::fprintf(stderr, "error: %s\n", problem.c_str());
    return 2;
  }
  registerGameComponents();
  try {
    GameContent content = GameContent::find();
    int buildIndex = -1;
    std::string level;
    if (options.scene.empty()) {
      level = options.level.empty() ? defaultPlayLevel(content.buildList.levels) : options.level;
      buildIndex = content.buildList.levelIndex(level);
      if (buildIndex < 0) {
        std::string known;
        for (const auto& [name, index] : content.buildList.levels)
          known += (known.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "error: no level \"%s\"; levels: %s\n", level.c_str(), known.c_str());
        return 2;
      }
    }
    const std::string levelName = options.scene.empty() ? level : options.scene;
    if (options.bot) {
      if (const std::string problem = autopilotPlayProblem(content, buildIndex, levelName, options.scene);
          !problem.empty()) {
        std::fprintf(stderr, "error: --bot: %s\n", problem.c_str());
        return 2;
      }
    }

    // Before the window: a trace that cannot be written is a bad argument like the others.
    std::unique_ptr<TraceFile> trace;
    if (!options.traceFile.empty()) {
      std::string traceError;
      trace = TraceFile::open(options.traceFile, traceError);
      if (!trace) {
        std::fprintf(stderr, "error: --trace %s\n", traceError.c_str());
        return 2;
      }
    }

    std::optional<ScriptRunner> script;
    if (!ScriptRunner::loadOption(options.scriptFile, script)) return 2;

    WindowSettings settings;
    settings.lowPower = options.lowPower;
    settings.renderScale = options.renderScale;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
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

    std::unique_ptr<AutopilotSession> bot;
    if (options.bot) {
      AutopilotSession::Setup setup;
      setup.level = levelName;
      setup.persona = options.persona;
      setup.reportDir = options.reportDir;
      setup.seed = options.seed.value_or(setup.seed);
      setup.fps = window->framesPerSecond();
      bot = AutopilotSession::create(setup, error);
      if (!bot) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
      }
    }

    // Declared before the store, so that the store is closed before its folder goes.
    ScratchSave scratch;
    std::filesystem::path savePath = options.save;
    if (savePath.empty() && bot) {
      if (!scratch.make()) {
        std::fprintf(stderr, "play: cannot make a temporary save for the autopilot\n");
        return 1;
      }
      savePath = scratch.file();
    }
    if (savePath.empty()) savePath = PrefStore::defaultPath();
    std::unique_ptr<PrefStore> store = PrefStore::open(savePath);
    SystemUtcClock clock;
    World world;
    if (trace) trace->attach(world);
    world.setPrefs(store.get());
    world.setClock(&clock);
    if (options.seed) world.random().seed(*options.seed);
    content.connect(world);
    world.ensureService<AudioService>().setBackend(openAudioOutput());
    world.ensureService<MaterialLibrary>().loadFromContent(content.root);
    if (buildIndex >= 0)
      world.loadSceneNow(buildIndex);
    else
      content.loader.load(world, options.scene);

    const bool screenshot = !options.screenshot.empty();
    bool capturing = false;
    BotStick botStick;
    Trail trail;
    for (;;) {
      // While the player has paused the game the autopilot waits too.
      if (bot && !window->input().pause().paused())
        botStick.beforeFrame(world, window->input(), [&] { bot->beforeFrame(world); });
      // Timed by the seconds since the start, as `sim --script` counts its frames.
      bool scriptFailed = false;
      if (script)
        botStick.beforeFrame(world, window->input(), [&] {
          scriptFailed = !script->beforeFrame(world, world.time().unscaledTime, {}, *store, error);
        });
      if (scriptFailed) {
        std::fprintf(stderr, "error: --script %s\n", error.c_str());
        return 1;
      }
      if (!window->runFrame(world)) break;
      const double now = world.time().unscaledTime;
      if (bot) {
        bot->afterFrame(world, now);
        trail.afterFrame();
      }
      if (capturing) break;
      if (screenshot && now >= options.after) {
        // Written at the end of the next frame, from the picture that frame draws.
        window->captureNextFrame(options.screenshot);
        capturing = true;
      }
      if (options.seconds && now >= *options.seconds) break;
    }
    if (!store->flush()) {
      std::fprintf(stderr, "play: the last progress could not be written to %s\n", savePath.c_str());
      return 1;
    }

    if (trace && !trace->finish()) {
      std::fprintf(stderr, "play: the trace could not be written to %s\n", options.traceFile.c_str());
      return 1;
    }

    Json stats = frameStatsJson(*window);
    if (bot) {
      Json& summary = stats["bot"];
      if (!bot->finish(world, world.time().unscaledTime, summary, error)) {
        std::fprintf(stderr, "error: --report %s\n", error.c_str());
        return 1;
      }
      summary["walkedMeters"] = trail.meters();
    }
    if (options.frameStats) std::cout << stats.dump(2) << std::endl;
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
