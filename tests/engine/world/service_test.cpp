// World services: made on first use, called at their points of the frame.
#include <gtest/gtest.h>

#include "recorder.h"

namespace tw::testing {
namespace {

template <int N>
struct Counter : WorldService {
  int frames = 0;
  void onFrameBegin(World&) override { ++frames; }
};

// Makes more services from inside its own hook, as a reward handler reaching the tween service
// for the first time would.
struct Spawning : WorldService {
  void onFrameBegin(World& w) override {
    w.ensureService<Counter<1>>();
    w.ensureService<Counter<2>>();
    w.ensureService<Counter<3>>();
    w.ensureService<Counter<4>>();
    w.ensureService<Counter<5>>();
  }
};

TEST(Services, aServiceMadeDuringTheFrameJoinsItSafely) {
  World world;
  world.ensureService<Spawning>();
  world.step(kFrame);
  world.step(kFrame);
  ASSERT_NE(world.service<Counter<5>>(), nullptr);
  EXPECT_EQ(world.service<Counter<5>>()->frames, 2);  // joined in the frame it was made
  EXPECT_EQ(&world.ensureService<Counter<1>>(), world.service<Counter<1>>());
}

}  // namespace
}  // namespace tw::testing
