// Trigger overlaps per physics step: the grid broadphase against every body tested against
// every volume, on the same level in the same run.
//
// The level: 300 volumes (boxes, spheres, capsules of 2-4 m, turned, under area objects) over
// 60 x 60 m, and 100 moving bodies (characters, carried and flying items), each with a
// component that hears its triggers. One iteration moves every body and runs one physics step:
// shapes, broadphase, exact tests, pair bookkeeping and the callbacks. The ratio of the two
// figures is what the grid buys; BM_MoveOnly is the share of both that is not physics.
// BM_PhysicsStepGridSwelling also rescales every volume each step, the worst case, where no
// volume shape can be kept from the step before and the grid is rebuilt every time.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/reflect.h"
#include "engine/world/world.h"

namespace tw {
namespace {

class StayCounter : public Component {
  TW_COMPONENT(StayCounter)
  int enters = 0;
  int stays = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerStay(Collider&) override { ++stays; }
};

constexpr int kVolumes = 300;
constexpr int kBodies = 100;
constexpr float kHalfLevel = 30.0f;

struct Level {
  World world;
  std::vector<GameObject*> bodies;
  std::vector<glm::vec3> velocities;
  std::vector<StayCounter*> counters;
  std::vector<GameObject*> volumes;
  std::mt19937 rng{42};

  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

  template <class C>
  C& add(GameObject& o, bool trigger) {
    o.setActive(false);
    C& c = o.addComponent<C>();
    c.isTrigger = trigger;
    return c;
  }

  explicit Level(Broadphase broadphase) {
    world.ensureService<PhysicsWorld>().setBroadphase(broadphase);
    std::vector<GameObject*> areas;
    for (int a = 0; a < 9; ++a) {
      GameObject& area = world.createObject("Area");
      area.setPosition({-20.0f + 20.0f * (a % 3), 0, -20.0f + 20.0f * (a / 3)});
      areas.push_back(&area);
    }
    for (int i = 0; i < kVolumes; ++i) {
      GameObject& v = world.createObject("Trigger", areas[i % areas.size()]);
      v.setPosition({uniform(-kHalfLevel, kHalfLevel), uniform(0, 1), uniform(-kHalfLevel, kHalfLevel)});
      v.setEulerAngles({0, uniform(0, 360), 0});
      switch (i % 3) {
        case 0:
          add<BoxCollider>(v, true).size = {uniform(2, 4), uniform(1, 2), uniform(2, 4)};
          break;
        case 1:
          add<SphereCollider>(v, true).radius = uniform(1, 2);
          break;
        default: {
          auto& c = add<CapsuleCollider>(v, true);
          c.radius = uniform(0.5f, 1);
          c.height = uniform(2, 4);
          c.direction = i % 2 == 0 ? 0 : 2;
        }
      }
      v.setActive(true);
      volumes.push_back(&v);
    }
    for (int i = 0; i < kBodies; ++i) {
      GameObject& b = world.createObject("Body");
      b.setPosition({uniform(-kHalfLevel, kHalfLevel), 0.5f, uniform(-kHalfLevel, kHalfLevel)});
      switch (i % 3) {
        case 0: {
          auto& c = add<CapsuleCollider>(b, false);
          c.radius = 0.4f;
          c.height = 1.8f;
        } break;
        case 1:
          add<SphereCollider>(b, false).radius = 0.25f;
          break;
        default:
          add<BoxCollider>(b, false).size = glm::vec3(0.5f);
      }
      b.setActive(true);
      counters.push_back(&b.addComponent<StayCounter>());
      bodies.push_back(&b);
      velocities.push_back({uniform(-5, 5), 0, uniform(-5, 5)});
    }
    world.step(0);  // Starts
  }

  void moveBodies() {
    constexpr float kDt = static_cast<float>(FrameTime::kFixedDeltaTime);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      glm::vec3 p = bodies[i]->localPosition() + velocities[i] * kDt;
      if (std::abs(p.x) > kHalfLevel) velocities[i].x = -velocities[i].x;
      if (std::abs(p.z) > kHalfLevel) velocities[i].z = -velocities[i].z;
      bodies[i]->setLocalPosition(p);
    }
  }

  double staysPerStep(std::int64_t steps) const {
    double total = 0;
    for (const StayCounter* c : counters) total += c->stays + c->enters;
    return steps ? total / static_cast<double>(steps) : 0;
  }

  void swellVolumes(std::int64_t step) {
    const float s = 1.0f + 0.05f * static_cast<float>(step % 10);
    for (GameObject* v : volumes) v->setLocalScale(glm::vec3(s));
  }
};

void runSteps(benchmark::State& state, Broadphase broadphase, bool swell = false) {
  Level level(broadphase);
  PhysicsWorld& physics = *level.world.service<PhysicsWorld>();
  std::int64_t step = 0;
  for (auto _ : state) {
    level.moveBodies();
    if (swell) level.swellVolumes(++step);
    physics.onFixedStep(level.world);
  }
  state.counters["pairs"] = level.staysPerStep(state.iterations());
}

void BM_PhysicsStepGrid(benchmark::State& state) { runSteps(state, Broadphase::Grid); }
BENCHMARK(BM_PhysicsStepGrid)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepAllPairs(benchmark::State& state) { runSteps(state, Broadphase::AllPairs); }
BENCHMARK(BM_PhysicsStepAllPairs)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepGridSwelling(benchmark::State& state) { runSteps(state, Broadphase::Grid, true); }
BENCHMARK(BM_PhysicsStepGridSwelling)->Unit(benchmark::kMicrosecond);

void BM_MoveOnly(benchmark::State& state) {
  Level level(Broadphase::Grid);
  for (auto _ : state) {
    level.moveBodies();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MoveOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw
