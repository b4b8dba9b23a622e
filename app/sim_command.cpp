#include "app/sim_command.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/autopilot_runs.h"
#include "app/game_setup.h"
#include "app/number_options.h"
#include "app/script_runner.h"
#include "app/trace_file.h"
#include "autopilot/autopilot_persona.h"
#include "autopilot/autopilot_session.h"
#include "engine/nav/nav.h"
#include "engine/platform/log.h"
#include "engine/scene/field_watch.h"
#include "engine/scene/json_file.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/registry/register_game.h"

namespace tw {

namespace {

// --prefs FILE: a JSON object of keys to whole numbers or texts, written before the scene loads.
bool applyPrefsFile(const std::string& file, PrefStore& store, std::string& error) {
  std::string readError;
  std::optional<Json> parsed = readJsonFile(file, JsonLimits{std::size_t{8} << 20, 4}, readError);
  if (!parsed) {
    error = file + ": " + readError;
    return false;
  }
  const Json& doc = *parsed;
  if (!doc.is_object()) {
    error = file + ": expected an object of keys to whole numbers or texts";
    return false;
  }
  for (const auto& [key, value] : doc.items()) {
    // An unsigned literal above 2^63 would be stored wrapped (2^64 - 1 as -1).
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t{INT64_MAX}) {
      error = file + ": \"" + key + "\": " + value.dump() + " is beyond a 64-bit whole number";
      return false;
    }
    if (value.is_number_integer())
      store.setInt(key, value.get<std::int64_t>());
    else if (value.is_string())
      store.setString(key, value.get<std::string>());
    else {
      error = file + ": \"" + key + "\": expected a whole number or a text";
      return false;
    }
  }
  store.commit();
  return true;
}

}  // namespace

namespace {
constexpr std::int64_t kBotProbeFrames = 5;
constexpr auto kHeadlessCommitInterval = std::chrono::milliseconds(16);
}  // namespace

int runSim(const SimOptions& options) {
  const auto wallStart = std::chrono::steady_clock::now();
  registerGameComponents();

  std::vector<FieldWatch> watches;
  for (const auto& spec : options.watch) {
    std::string error;
    auto w = FieldWatch::parse(spec, error);
    if (!w) {
      std::fprintf(stderr, "error: --watch %s\n", error.c_str());
      return 2;
    }
    watches.push_back(std::move(*w));
  }
  std::optional<ScriptRunner> script;
  if (!ScriptRunner::loadOption(options.scriptFile, script)) return 2;
  // The command line refuses these already; written so that NaN fails too.
  if (!(options.fps > 0 && options.fps <= kMaxFramesPerSecond) ||
      !(options.seconds >= 0 && options.seconds <= kMaxRunSeconds)) {
    std::fprintf(stderr, "error: --seconds must be zero or more and --fps more than zero\n");
    return 2;
  }
  // --- the autopilot (autopilot/autopilot_session.h) ---
  if (const std::string problem = autopilotOptionsProblem(options); !problem.empty()) {
    std::fprintf(stderr, "error: %s\n", problem.c_str());
    return 2;
  }
  if (options.bot.runs > 1 || personaNames(options.bot.persona).size() > 1) {
    if (!options.traceFile.empty()) {
      std::fprintf(stderr, "error: --trace follows one run; it does not go with --runs\n");
      return 2;
    }
    return runAutopilotBatch(options);
  }
  std::unique_ptr<AutopilotSession> bot;
  if (options.bot.enabled) {
    std::string error;
    AutopilotSession::Setup setup;
    setup.level = options.level.empty() ? options.scene : options.level;
    setup.persona = personaNames(options.bot.persona).front();
    setup.reportDir = options.bot.reportDir;
    setup.seed = options.seed;
    setup.fps = options.fps;
    bot = AutopilotSession::create(setup, error);
    if (!bot) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      return 2;
    }
  }

  try {
    GameContent content = GameContent::find();
    int buildIndex = -1;
    if (!options.level.empty()) {
      buildIndex = content.buildList.levelIndex(options.level);
      if (buildIndex < 0) {
        std::string known;
        for (const auto& [name, index] : content.buildList.levels)
          known += (known.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "error: no level \"%s\"; levels: %s\n", options.level.c_str(), known.c_str());
        return 2;
      }
    }

    std::unique_ptr<PrefStore> store =
        options.save.empty() ? PrefStore::openInMemory() : PrefStore::open(options.save);
    // A run faster than real time commits once per real frame at most: a crash still loses no
    // more than a player's frame would, and the frames in between cost no writes.
    store->setFrameCommitInterval(kHeadlessCommitInterval);
    if (!options.prefsFile.empty()) {
      std::string error;
      if (!applyPrefsFile(options.prefsFile, *store, error)) {
        std::fprintf(stderr, "error: --prefs %s\n", error.c_str());
        return 2;
      }
    }

    std::unique_ptr<TraceFile> trace;
    if (!options.traceFile.empty()) {
      std::string error;
      trace = TraceFile::open(options.traceFile, error);
      if (!trace) {
        std::fprintf(stderr, "error: --trace %s\n", error.c_str());
        return 2;
      }
    }
    ManualUtcClock clock(static_cast<double>(options.utc));
    // After the trace, so that it is destroyed before the trace goes.
    World world;
    if (trace) trace->attach(world);
    world.setPrefs(store.get());
    world.setClock(&clock);
    world.random().seed(options.seed);
    content.connect(world);
    if (buildIndex >= 0)
      world.loadSceneNow(buildIndex);
    else
      content.loader.load(world, options.scene);
    // As a level does at load, so both load (and are timed) alike rather than one of them paying
    // for the nav mesh in its first frame.
    if (NavService* nav = world.service<NavService>()) nav->hasMesh();

    const double dt = 1.0 / options.fps;
    const auto frames = static_cast<std::int64_t>(std::llround(options.seconds * options.fps));
    for (std::int64_t i = 1; i <= frames; ++i) {
      if (script) {
        std::string error;
        const std::size_t snapshotsBefore = script->snapshots().size();
        if (!script->beforeFrame(world, static_cast<double>(i - 1) / options.fps, watches, *store, error)) {
          std::fprintf(stderr, "error: --script %s\n", error.c_str());
          return 1;
        }
        // What a snapshot shows is on disk too, as it would be at a frame end.
        if (script->snapshots().size() != snapshotsBefore) store->commit();
      }
      if (bot) bot->beforeFrame(world);
      world.step(dt);
      if (bot) bot->afterFrame(world, static_cast<double>(i) / options.fps);
      // A start-up scene hands over to the farm in its first frames; by then the autopilot must
      // have a player to steer, or the run would end with figures of nothing.
      if (bot && i == std::min<std::int64_t>(frames, kBotProbeFrames)) {
        const std::string problem =
            AutopilotSession::playProblem(world, options.level.empty() ? options.scene : options.level);
        if (!problem.empty()) {
          std::fprintf(stderr, "error: --bot: %s\n", problem.c_str());
          return 2;
        }
      }
      // Set rather than summed, so the clock does not drift over long runs.
      const double offset = script ? script->utcOffset() : 0.0;
      clock.set(static_cast<double>(options.utc) + offset + static_cast<double>(i) / options.fps);
    }

    Json out;
    out["gameSeconds"] = static_cast<double>(frames) / options.fps;
    out["frames"] = frames;
    out["prefs"] = prefsToJson(*store);
    Json watched = Json::object();
    for (const auto& w : watches) watched[w.spec] = w.read(world);
    out["watch"] = watched;
    if (script) out["snapshots"] = script->snapshots();
    if (bot) {
      std::string error;
      if (!bot->finish(world, static_cast<double>(frames) / options.fps, out["bot"], error)) {
        std::fprintf(stderr, "error: --report %s\n", error.c_str());
        return 1;
      }
    }
    if (trace && !trace->finish()) {
      std::fprintf(stderr, "error: the trace could not be written to %s\n", options.traceFile.c_str());
      return 1;
    }
    // The summary would claim values the save file lacks.
    if (!store->flush()) {
      std::fprintf(stderr, "error: the last progress could not be written to %s\n", options.save.c_str());
      return 1;
    }
    out["wallSeconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // Texts come from the save file, which may hold bytes that are not UTF-8: they are shown as
    // U+FFFD rather than failing the run after it has been played and saved.
    std::cout << out.dump(2, ' ', false, Json::error_handler_t::replace) << std::endl;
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
