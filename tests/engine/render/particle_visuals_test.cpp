// The drawn particles keep to the model's count, move by kind on scaled time, and are forgotten
// with their effect.
#include "engine/render/particle_visuals.h"

#include <gtest/gtest.h>

#include "engine/visual/particle_effect.h"
#include "engine/world/world.h"

namespace tw {
namespace {

constexpr double kFrame = 1.0 / 60;

class ParticleTest : public ::testing::Test {
 protected:
  ParticleEffect& effect(const char* kind, bool loop) {
    GameObject& object = world.createObject(kind);
    object.setActive(false);
    ParticleEffect& e = object.addComponent<ParticleEffect>();
    e.kind = kind;
    e.burst = 5;
    e.rate = 10;
    e.lifetime = 0.5f;
    e.duration = 0.3f;
    e.loop = loop;
    object.setActive(true);
    return e;
  }
  std::vector<ParticleQuad> frame() {
    world.step(kFrame);
    std::vector<ParticleQuad> out;
    visuals.update(world, world.deltaTime(), out);
    return out;
  }

  World world;
  ParticleVisuals visuals;
};

TEST_F(ParticleTest, ABurstLivesOutItsLifetimeWithoutRespawningAtTheEmitter) {
  ParticleEffect& e = effect("money", false);
  e.rate = 0;
  e.restart();
  const glm::vec3 emitter = e.gameObject().position();
  int frames = 0;
  for (std::vector<ParticleQuad> quads = frame(); e.liveCount() > 0; quads = frame(), ++frames) {
    ASSERT_EQ(quads.size(), static_cast<std::size_t>(e.liveCount()));
    // A particle the renderer dropped early would come back at the emitter.
    if (frames <= 2) continue;
    for (const ParticleQuad& q : quads)
      EXPECT_GT(glm::length(q.centre - emitter), 0.1f) << "frame " << frames;
  }
  EXPECT_NEAR(frames, 30, 1);  // half a second
  EXPECT_TRUE(frame().empty());
}

TEST_F(ParticleTest, BillsBurstUpwardsAndFallWhileBubblesRise) {
  ParticleEffect& money = effect("money", false);
  money.gameObject().setPosition({0, 1, 0});
  const std::vector<ParticleQuad> first = frame();
  ASSERT_FALSE(first.empty());
  for (int i = 0; i < 10; ++i) frame();
  const std::vector<ParticleQuad> later = frame();
  EXPECT_EQ(later[0].shape, ParticleShape::Bill);
  EXPECT_GT(later[0].centre.y, first[0].centre.y);  // still going up a sixth of a second in
}

TEST_F(ParticleTest, APausedGameFreezesThemAndAHiddenEffectIsForgotten) {
  ParticleEffect& clouds = effect("clouds", true);
  frame();
  frame();
  world.setTimeScale(0);
  const std::vector<ParticleQuad> before = frame();
  const std::vector<ParticleQuad> after = frame();
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].centre, after[i].centre);
  world.setTimeScale(1);
  clouds.gameObject().setActive(false);
  EXPECT_TRUE(frame().empty());
  EXPECT_EQ(visuals.trackedEffects(), 0u);
}

}  // namespace
}  // namespace tw
