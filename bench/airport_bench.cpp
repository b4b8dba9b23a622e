// The airport's frame at its busiest: the shipped scene with every area bought and every staff
// place hired (three clerks, three workers in the first-aid room and three in the food court, the
// passport runner), travellers streaming through the ticket counter, the desks, the lounge, the
// services and out, against the same scene as a new player finds it (two clerks, one worker in
// the first-aid room, the food court and the second room for sale), in the same run. Headless, at
// 60 frames a second, measured over a minute after five minutes of warm-up. The player does not
// play: slept-in rooms stay to be cleaned and their next guests walk out.
//
// BM_AirportFrame/open: frame_us (wall time per frame), moving (the mean number of nav agents
// walking in a frame), agents (nav agents in the scene), game_s_per_wall_s. Read it beside
// bench_staff's BM_StaffFrame/agents:100 run right after it, on the same host.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/anim/controller_library.h"
#include "engine/audio/audio_service.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/platform/clock.h"
#include "engine/scene/scene_loader.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/registry/register_game.h"
#include "game/shell/ui_manager.h"

namespace {

namespace fs = std::filesystem;
using namespace tw;

constexpr double kFrame = 1.0 / 60;
constexpr double kWarmUp = 300;
constexpr double kMeasured = 60;
constexpr double kStartUtc = 1767225600;

fs::path contentRoot() { return TW_CONTENT_DIR; }

class Airport {
 public:
  explicit Airport(bool open) : prefs_(PrefStore::openInMemory()), clock_(kStartUtc), loader_(contentRoot()) {
    registerGameComponents();
    setAnimationContentRoot(contentRoot());
    if (open) {
      for (const char* area : {"FoodCourt", "HotelRoom2"}) prefs_->setInt(area, 1);
      for (const char* area : {"Tickets", "Clinic", "FoodCourt"})
        prefs_->setInt(std::string(area) + "_workers", 3);
    }
    world_.setPrefs(prefs_.get());
    world_.setClock(&clock_);
    world_.random().seed(1);
    world_.ensureService<AudioService>().setSoundFolder(contentRoot() / "sounds");
    loader_.load(world_, contentRoot() / "scenes" / "airport.json");
    step();
    if (UiManager::instance) UiManager::instance->TapToStart();
  }

  void step() {
    world_.step(kFrame);
    clock_.advance(kFrame);
  }
  int agents() const {
    int n = 0;
    for (const NavMeshAgent* a : world_.findObjectsOfType<NavMeshAgent>())
      if (a->isActiveAndEnabled()) ++n;
    return n;
  }
  int moving() const {
    int n = 0;
    for (const NavMeshAgent* a : world_.findObjectsOfType<NavMeshAgent>())
      if (a->isActiveAndEnabled() && !a->isStopped() && glm::length(a->velocity()) > 0.05f) ++n;
    return n;
  }

 private:
  World world_;
  std::unique_ptr<PrefStore> prefs_;
  ManualUtcClock clock_;
  SceneLoader loader_;
};

void BM_AirportFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  double busy = 0;
  long moving = 0, agents = 0, frames = 0;
  for (auto _ : state) {
    Airport airport(state.range(0) != 0);
    for (double t = 0; t < kWarmUp; t += kFrame) airport.step();
    const int n = static_cast<int>(kMeasured / kFrame);
    double spent = 0;
    for (int i = 0; i < n; ++i) {
      const auto start = Clock::now();
      airport.step();
      spent += std::chrono::duration<double>(Clock::now() - start).count();
      moving += airport.moving();
      agents += airport.agents();
    }
    state.SetIterationTime(spent / n);
    busy += spent;
    frames += n;
  }
  const double perFrame = busy / static_cast<double>(frames);
  state.counters["frame_us"] = benchmark::Counter(1e6 * perFrame);
  state.counters["moving"] = benchmark::Counter(static_cast<double>(moving) / static_cast<double>(frames));
  state.counters["agents"] = benchmark::Counter(static_cast<double>(agents) / static_cast<double>(frames));
  state.counters["game_s_per_wall_s"] = benchmark::Counter(kFrame / perFrame);
}
BENCHMARK(BM_AirportFrame)
    ->ArgName("open")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
