// Shared set-up of the tween tests: a world stepped by hand at 60 frames per second.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <glm/vec3.hpp>
#include <string>

#include "engine/tween/tween_service.h"
#include "engine/tween/tweens.h"
#include "engine/world/world.h"

namespace tw::testing {

inline constexpr double kFrame = 1.0 / 60.0;

inline void runFrames(World& world, int frames, double dt = kFrame) {
  for (int i = 0; i < frames; ++i) world.step(dt);
}

// Steps `seconds` in equal frames of at most 1/60 s, so the time adds up exactly to it.
inline void runSeconds(World& world, double seconds) {
  const int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-9));
  for (int i = 0; i < frames; ++i) world.step(seconds / frames);
}

// The fraction of a tween's duration at which out-quad has reached `eased`.
inline double outQuadTimeFor(double eased) { return 1.0 - std::sqrt(1.0 - eased); }

inline void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Names table cases after their `name` field, so ctest lists readable test names.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& info) const {
    return info.param.name;
  }
};

struct TweenFixture : ::testing::Test {
  World world;
  GameObject& object = world.createObject("Tweened");

  std::size_t playing() {
    TweenService* s = world.service<TweenService>();
    return s ? s->playingCount() : 0;
  }
};

}  // namespace tw::testing
