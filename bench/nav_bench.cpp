// Navigation: the mesh build of an egg-farm-sized level against a bare floor of the same size, and
// one crowd step per agent at 25, 100 and 400 agents, all in the same run. The builds go without
// the mesh cache; BM_FarmMeshCold and BM_FarmMeshWarm build and read back farms of 1, 4 and 16
// times the area.
//
// BM_BuildBareFloor is the baseline of the builds (one 40x40 m floor); BM_BuildEggFarm adds the 50
// blockers of a full level. BM_CrowdStep/N steps a world of N agents walking between random points
// of that level; its per_agent counter is the step time divided by N, so the ratio of per_agent
// between sizes says how the crowd scales (from 48 walkers on, a walker in a throng steers on the
// dense crowd's budget); its arrivals counter, arrivals per agent and game minute, shows that the
// walkers still get where they are going. BM_CrowdStepStaffed is BM_CrowdStep with the cheaper
// steering the staffed levels choose (their NavCrowdSettings), so the two give the saving in one
// run; BM_CrowdStepFullSteering is BM_CrowdStep without the dense crowd's budget. Depends on
// engine_nav.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/nav/nav.h"
#include "engine/world/world.h"

namespace tw {
namespace {

constexpr float kSide = 40.0f;
constexpr int kBlockers = 50;

// A small fixed-seed generator, so every run lays out the same level and walks.
struct Lcg {
  std::uint32_t state = 12345;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

void addFloor(World& world, glm::vec3 at = {}) {
  GameObject& floor = world.createObject("Floor");
  floor.setPosition(at + glm::vec3{0, -0.05f, 0});
  floor.addComponent<NavSurface>().size = {kSide, 0.1f, kSide};
}

// Shelves, boxes, coops and counters: 50 boxes of 1-4 m on a jittered grid, some turned, with
// walkways between them.
void addBlockers(World& world, glm::vec3 at = {}) {
  Lcg rng;
  int placed = 0;
  for (int row = 0; row < 8 && placed < kBlockers; ++row)
    for (int col = 0; col < 7 && placed < kBlockers; ++col, ++placed) {
      const glm::vec3 size{rng.range(1.0f, 3.0f), rng.range(0.8f, 2.0f), rng.range(1.0f, 3.5f)};
      const float x = -kSide / 2 + 4.0f + col * 5.3f + rng.range(-0.5f, 0.5f);
      const float z = -kSide / 2 + 3.0f + row * 4.8f + rng.range(-0.5f, 0.5f);
      GameObject& b = world.createObject("Blocker");
      b.setPosition(at + glm::vec3{x, size.y / 2, z});
      b.setEulerAngles({0, placed % 5 == 0 ? 30.0f : 0.0f, 0});
      b.addComponent<NavBlocker>().size = size;
    }
}

void BM_BuildBareFloor(benchmark::State& state) {
  World world;
  addFloor(world);
  NavService& nav = world.ensureService<NavService>();
  nav.setMeshCacheDir({});  // every rebuild builds
  for (auto _ : state) benchmark::DoNotOptimize(nav.rebuild());
  state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_BuildBareFloor)->Unit(benchmark::kMillisecond);

void BM_BuildEggFarm(benchmark::State& state) {
  World world;
  addFloor(world);
  addBlockers(world);
  NavService& nav = world.ensureService<NavService>();
  nav.setMeshCacheDir({});
  for (auto _ : state) benchmark::DoNotOptimize(nav.rebuild());
  state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_BuildEggFarm)->Unit(benchmark::kMillisecond);

// The egg-farm-sized level copied side by side, n x n times (1, 4 and 16 times its area).
void addFarms(World& world, int perSide) {
  for (int i = 0; i < perSide; ++i)
    for (int j = 0; j < perSide; ++j) {
      const glm::vec3 at{i * kSide, 0, j * kSide};
      addFloor(world, at);
      addBlockers(world, at);
    }
}

// The mesh of farms of 1, 4 and 16 times the area, built (cold: no cache) and read back from the
// cache (warm), in the same run: warm_over_cold is the part of the build a level load still pays.
void BM_FarmMeshCold(benchmark::State& state) {
  World world;
  addFarms(world, static_cast<int>(state.range(0)));
  NavService& nav = world.ensureService<NavService>();
  nav.setMeshCacheDir({});
  for (auto _ : state) benchmark::DoNotOptimize(nav.rebuild());
  state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_FarmMeshCold)->ArgName("side")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_FarmMeshWarm(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tw-nav-bench-" + std::to_string(::getpid()));
  {
    World world;
    addFarms(world, static_cast<int>(state.range(0)));
    NavService& nav = world.ensureService<NavService>();
    nav.setMeshCacheDir(dir);
    nav.rebuild();
    for (auto _ : state) benchmark::DoNotOptimize(nav.rebuild());
    if (nav.meshSource() != NavService::MeshSource::Cache) state.SkipWithError("the mesh was not read back");
    state.counters["polygons"] = nav.polygonCount();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FarmMeshWarm)->ArgName("side")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

glm::vec3 randomPoint(Lcg& rng, NavService& nav, int farmsPerSide) {
  const float far = kSide * static_cast<float>(farmsPerSide - 1);
  for (;;) {
    const glm::vec3 p{rng.range(-kSide / 2 + 1, far + kSide / 2 - 1), 0,
                      rng.range(-kSide / 2 + 1, far + kSide / 2 - 1)};
    if (auto on = nav.samplePosition(p, 0.3f)) return *on;
  }
}

// The walks of `count` agents on farms side by side: one farm for BM_CrowdStep, as many as keep
// 25 agents to a farm for BM_CrowdStepSameDensity (the level grows with its crowd).
void crowdStep(benchmark::State& state, int count, int farmsPerSide, const NavCrowdQuality& quality = {}) {
  World world;
  addFarms(world, farmsPerSide);
  NavService& nav = world.ensureService<NavService>();
  nav.setCrowdQuality(quality);
  nav.setMeshCacheDir({});
  nav.rebuild();
  Lcg rng;
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < count; ++i) {
    GameObject& o = world.createObject("Agent");
    o.setPosition(randomPoint(rng, nav, farmsPerSide));
    auto& a = o.addComponent<NavMeshAgent>();
    a.setDestination(randomPoint(rng, nav, farmsPerSide));
    agents.push_back(&a);
  }
  // Into the steady state: everybody under way, paths planned.
  for (int i = 0; i < 60; ++i) world.step(1.0 / 60);
  std::int64_t arrivals = 0;
  for (auto _ : state) {
    world.step(1.0 / 60);
    // Arrivals set off again at once, as customers and workers do.
    for (NavMeshAgent* a : agents)
      if (!a->hasPath()) {
        ++arrivals;
        a->setDestination(randomPoint(rng, nav, farmsPerSide));
      }
  }
  state.counters["per_agent"] =
      benchmark::Counter(static_cast<double>(count),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  const double gameMinutes = static_cast<double>(state.iterations()) / 60.0 / 60.0;
  state.counters["arrivals"] = static_cast<double>(arrivals) / static_cast<double>(count) / gameMinutes;
}
void BM_CrowdStep(benchmark::State& state) { crowdStep(state, static_cast<int>(state.range(0)), 1); }
BENCHMARK(BM_CrowdStep)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

// As content/scenes/hospital.json and fastfood.json set it.
constexpr NavCrowdQuality kStaffedQuality{7, 2, 2, 8.0f, 15.0f, 0.033f};
void BM_CrowdStepStaffed(benchmark::State& state) {
  crowdStep(state, static_cast<int>(state.range(0)), 1, kStaffedQuality);
}
BENCHMARK(BM_CrowdStepStaffed)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

// Every walker on full steering however big the crowd: the dense crowd's budget's saving, and
// what it does to the arrivals, in the same run.
void BM_CrowdStepFullSteering(benchmark::State& state) {
  NavCrowdQuality full;
  full.denseCrowdFrom = NavCrowdSettings::kMaxDenseCrowdFrom;
  crowdStep(state, static_cast<int>(state.range(0)), 1, full);
}
BENCHMARK(BM_CrowdStepFullSteering)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_CrowdStepSameDensity(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  crowdStep(state, count, count >= 400 ? 4 : count >= 100 ? 2 : 1);
}
BENCHMARK(BM_CrowdStepSameDensity)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw
