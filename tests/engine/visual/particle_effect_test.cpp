// Particle effects: when they play, how many particles live, and how showing, hiding and the
// time scale affect them. Time is stepped by hand at 60 frames a second.
#include "engine/visual/particle_effect.h"

#include <gtest/gtest.h>

#include "engine/world/world.h"

namespace tw::testing {
namespace {

constexpr double kFrame = 1.0 / 60;

struct ParticleFixture : ::testing::Test {
  ParticleEffect& make(bool loop, float rate, float lifetime, float duration, int burst = 0,
                       bool playOnAwake = true) {
    // Set up hidden, so playOnAwake sees the values when the object is shown.
    object.setActive(false);
    ParticleEffect& e = object.addComponent<ParticleEffect>();
    e.kind = "money";
    e.loop = loop;
    e.rate = rate;
    e.lifetime = lifetime;
    e.duration = duration;
    e.burst = burst;
    e.playOnAwake = playOnAwake;
    object.setActive(true);
    return e;
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  World world;
  GameObject& object = world.createObject("Fx");
};

TEST_F(ParticleFixture, aNonLoopingEffectStopsAfterItsDurationAndItsParticlesLiveOutTheirLifetime) {
  ParticleEffect& fx = make(false, 10, 0.5f, 1);
  EXPECT_TRUE(fx.isPlaying());
  run(59);
  EXPECT_TRUE(fx.isPlaying());
  run(1);  // 1 s
  EXPECT_FALSE(fx.isPlaying());
  EXPECT_EQ(fx.liveCount(), 5);  // those born in the last half second
  run(15);
  EXPECT_GT(fx.liveCount(), 0);
  run(15);
  EXPECT_EQ(fx.liveCount(), 0);
}

TEST_F(ParticleFixture, aLoopingEffectSettlesAtRateTimesLifetimeUntilStopped) {
  ParticleEffect& fx = make(true, 30, 1, 0.1f);
  run(600);
  EXPECT_TRUE(fx.isPlaying());
  EXPECT_EQ(fx.liveCount(), 30);
  fx.stop();
  EXPECT_FALSE(fx.isPlaying());
  EXPECT_EQ(fx.liveCount(), 30);  // they fade, not vanish
  run(30);
  EXPECT_EQ(fx.liveCount(), 15);
  fx.clear();
  EXPECT_EQ(fx.liveCount(), 0);
}

TEST_F(ParticleFixture, aBurstIsEmittedOnceWhenShowingAndPlayingHappenTogether) {
  ParticleEffect& fx = make(false, 0, 1, 0.5f, 8);
  fx.play();  // the customer's payment shows the effect and plays it in one step
  EXPECT_EQ(fx.liveCount(), 8);
  run(10);
  fx.restart();
  EXPECT_EQ(fx.liveCount(), 16);
  EXPECT_TRUE(fx.isPlaying());
}

TEST_F(ParticleFixture, hidingStopsAndClearsAndShowingPlaysAgain) {
  ParticleEffect& fx = make(true, 60, 1, 1);
  run(30);
  EXPECT_EQ(fx.liveCount(), 30);
  object.setActive(false);
  EXPECT_FALSE(fx.isPlaying());
  EXPECT_EQ(fx.liveCount(), 0);
  fx.play();  // a hidden effect does not play
  EXPECT_FALSE(fx.isPlaying());
  object.setActive(true);
  EXPECT_TRUE(fx.isPlaying());
}

TEST_F(ParticleFixture, anEffectWithoutPlayOnAwakeWaitsForPlay) {
  ParticleEffect& fx = make(true, 60, 1, 1, 0, false);
  run(10);
  EXPECT_FALSE(fx.isPlaying());
  EXPECT_EQ(fx.liveCount(), 0);
  fx.play();
  run(10);
  EXPECT_EQ(fx.liveCount(), 10);
}

TEST_F(ParticleFixture, timeScaleZeroFreezesEmissionAndAgeing) {
  ParticleEffect& fx = make(false, 10, 0.5f, 1);
  run(30);
  const int live = fx.liveCount();
  world.setTimeScale(0);
  run(120);
  EXPECT_TRUE(fx.isPlaying());
  EXPECT_EQ(fx.liveCount(), live);
  world.setTimeScale(1);
  run(30);
  EXPECT_FALSE(fx.isPlaying());
}

TEST_F(ParticleFixture, aFractionalRateIsCarriedOverFrames) {
  ParticleEffect& fx = make(true, 1.5f, 10, 1);
  run(120);  // 2 s at 1.5 per second
  EXPECT_EQ(fx.liveCount(), 3);
}

TEST(ParticleEffect, checkContentReportsValuesThatCannotPlay) {
  World world;
  ParticleEffect& fx = world.createObject("Fx").addComponent<ParticleEffect>();
  std::vector<std::string> problems;
  fx.kind = "bubbles";
  fx.checkContent(problems);
  EXPECT_TRUE(problems.empty());
  fx.kind = "";
  fx.rate = -1;
  fx.burst = -2;
  fx.lifetime = 0;
  fx.duration = -1;
  fx.checkContent(problems);
  EXPECT_EQ(problems.size(), 5u);
}

}  // namespace
}  // namespace tw::testing
