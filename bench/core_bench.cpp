// Per-frame dispatch and timed sequences, each against a plain baseline in the same run.
//
// BM_PlainLoop calls the same work directly on the same heap objects; BM_WorldUpdate runs it
// through the world's Update dispatch. The ratio of their per-object times is the dispatch cost.
#include <benchmark/benchmark.h>

#include "engine/reflect/reflect.h"
#include "engine/world/world.h"

namespace tw {
namespace {

class Spin : public Component {
  TW_COMPONENT(Spin)
  float angle = 0;
  float speed = 1;
  void Update() override { spin(0.016f); }
  void spin(float dt) { angle = angle + speed * dt > 360.0f ? 0.0f : angle + speed * dt; }
};

constexpr int kComponents = 10000;

void BM_PlainLoop(benchmark::State& state) {
  World world;
  std::vector<Spin*> spins;
  for (int i = 0; i < kComponents; ++i) spins.push_back(&world.createObject("o").addComponent<Spin>());
  for (auto _ : state) {
    for (Spin* s : spins) s->spin(0.016f);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainLoop);

// One frame of the world with nothing else to do: the Update pass dominates.
void BM_WorldUpdate(benchmark::State& state) {
  World world;
  for (int i = 0; i < kComponents; ++i) world.createObject("o").addComponent<Spin>();
  world.step(0.0);
  for (auto _ : state) {
    world.step(0.0);  // no physics step, so only Update and LateUpdate passes run
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_WorldUpdate);

class Waiter : public Component {
  TW_COMPONENT(Waiter)
  int resumes = 0;
  Task Forever() {
    while (true) {
      co_await nextFrame();
      ++resumes;
    }
  }
  Task Once() { co_await nextFrame(); }
};

// Baseline for resumes: the same frames with no sequences at all.
void BM_EmptyFrames(benchmark::State& state) {
  World world;
  world.createObject("w").addComponent<Waiter>();
  for (auto _ : state) world.step(0.0);
}
BENCHMARK(BM_EmptyFrames);

// 1000 sequences resumed each frame; items are resumes.
void BM_SequenceResume(benchmark::State& state) {
  World world;
  auto& w = world.createObject("w").addComponent<Waiter>();
  for (int i = 0; i < 1000; ++i) w.startSequence(w.Forever());
  for (auto _ : state) world.step(0.0);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SequenceResume);

void BM_SequenceCreate(benchmark::State& state) {
  World world;
  auto& w = world.createObject("w").addComponent<Waiter>();
  for (auto _ : state) {
    SequenceHandle h = w.startSequence(w.Once());
    w.stopSequence(h);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SequenceCreate);

}  // namespace
}  // namespace tw
