// Tween service cost per frame, against a baseline in the same run: the same jumps written by hand
// (elapsed time, out-quad, line plus arc, setPosition) in a plain loop over the same objects.
// Both include the world's own frame; the ratio is what the service's bookkeeping costs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/tween/jump_track.h"
#include "engine/tween/tweens.h"
#include "engine/world/world.h"

namespace tw {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// Long enough that no tween ends while a benchmark runs.
constexpr float kLongDuration = 1.0e6f;

std::vector<GameObject*> makeObjects(World& world, int count) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < count; ++i) {
    GameObject& o = world.createObject("Item" + std::to_string(i));
    o.setPosition({static_cast<float>(i % 32), 0.0f, static_cast<float>(i / 32)});
    objects.push_back(&o);
  }
  return objects;
}

glm::vec3 targetOf(int i) { return {static_cast<float>(i % 7), 1.0f, -static_cast<float>(i % 5)}; }

void BM_HandWrittenJumps(benchmark::State& state) {
  World world;
  const int count = static_cast<int>(state.range(0));
  std::vector<GameObject*> objects = makeObjects(world, count);
  std::vector<glm::vec3> from;
  for (GameObject* o : objects) from.push_back(o->position());
  double elapsed = 0;
  for (auto _ : state) {
    world.step(kFrame);
    elapsed += world.deltaTime();
    const float t = static_cast<float>(elapsed / kLongDuration);
    const float e = t * (2.0f - t);
    for (int i = 0; i < count; ++i) {
      glm::vec3 p = from[i] + (targetOf(i) - from[i]) * e;
      p.y += jumpArc(e, 0.5f, 1);
      objects[i]->setPosition(p);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_TweenServiceJumps(benchmark::State& state) {
  World world;
  const int count = static_cast<int>(state.range(0));
  std::vector<GameObject*> objects = makeObjects(world, count);
  for (int i = 0; i < count; ++i) jump(*objects[i], targetOf(i), 0.5f, 1, kLongDuration).onComplete([] {});
  for (auto _ : state) {
    world.step(kFrame);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// Starting and finishing: every frame each object gets a tween that ends in the next frame and
// calls back, so the service allocates, runs callbacks and compacts at this rate.
void BM_TweenServiceStartAndFinish(benchmark::State& state) {
  World world;
  const int count = static_cast<int>(state.range(0));
  std::vector<GameObject*> objects = makeObjects(world, count);
  int landed = 0;
  for (auto _ : state) {
    for (int i = 0; i < count; ++i)
      jump(*objects[i], targetOf(i), 0.5f, 1, 0.0f).onComplete([&] { ++landed; });
    world.step(kFrame);
  }
  benchmark::DoNotOptimize(landed);
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_HandWrittenJumps)->Arg(100)->Arg(1000);
BENCHMARK(BM_TweenServiceJumps)->Arg(100)->Arg(1000);
BENCHMARK(BM_TweenServiceStartAndFinish)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace tw
