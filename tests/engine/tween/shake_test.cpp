// Shakes of the scale: strength, direction changes, fade-out, exact return, reproducibility.
#include <climits>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/tween/shake_path.h"
#include "tween_test_util.h"

namespace tw::testing {
namespace {

// Checks shakes at two levels. ShakePath is built directly to examine the directions of its keys
// over many seeds, and whole shakes run in a World to examine the scale that objects really get.
// recordShake serves the tests that need each frame's offset, while the others step the world
// themselves and track the largest offset or a single axis. The random source is the world's own,
// so seeding it makes a run repeatable.
constexpr glm::vec3 kStart{1.0f, 2.0f, 0.5f};

// Returns one offset from kStart per step, the last taken after the step that ends the shake. The
// linear ease makes equal steps of time equal steps along the path, which lets a caller choose a
// frame length that lands on the keys.
std::vector<glm::vec3> recordShake(World& world, GameObject& object, float duration, float strength,
                                   int vibrato, float randomness, bool fadeOut, double frame = kFrame) {
  object.setLocalScale(kStart);
  Tween t = shakeScale(object, duration, strength, vibrato, randomness, fadeOut).setEase(Ease::Linear);
  std::vector<glm::vec3> offsets;
  while (t.isPlaying()) {
    world.step(frame);
    offsets.push_back(object.localScale() - kStart);
  }
  return offsets;
}

TEST_F(TweenFixture, aShakeEndsExactlyOnTheStartScaleAfterMovingAwayFromIt) {
  object.setLocalScale(kStart);
  Tween t = shakeScale(object, 0.5f, 0.5f);
  float furthest = 0;
  while (t.isPlaying()) {
    world.step(kFrame);
    furthest = std::max(furthest, glm::length(object.localScale() - kStart));
  }
  EXPECT_GT(furthest, 0.2f);
  // The offset's length is bounded by the strength, with a little room for float rounding.
  EXPECT_LE(furthest, 0.5f + 1e-5f);
  EXPECT_EQ(object.localScale(), kStart);
}

// Ten changes per second over 0.5 s: keys at every sixth of the shake, stepped onto exactly.
struct KeyCase {
  const char* name;
  bool fadeOut;
  // Only the five inner keys; the sixth step is the return to the start and is checked separately
  // for an exact zero.
  float expectedAtKey[5];
};

class ShakeKeyTest : public TweenFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ShakeKeyTest, eachDirectionChangeIsAtTheStrengthOrItsLinearFade) {
  const KeyCase c = GetParam();
  // Steps of 0.5 / 6 s put each sample on a key rather than between two, where interpolation would
  // shorten the offset.
  const std::vector<glm::vec3> offsets = recordShake(world, object, 0.5f, 0.5f, 10, 90, c.fadeOut, 0.5 / 6);
  ASSERT_EQ(offsets.size(), 6u);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(glm::length(offsets[k]), c.expectedAtKey[k], 1e-4f) << "key " << k;
  EXPECT_EQ(offsets[5], glm::vec3(0.0f));
}

// The fade is linear in the key's place: the first key, one sixth in, keeps 5/6 of 0.5, about
// 0.417, and the fifth keeps 1/6, about 0.083.
INSTANTIATE_TEST_SUITE_P(Fades, ShakeKeyTest,
                         ::testing::Values(KeyCase{"fadingOut",
                                                   true,
                                                   {0.5f * 5 / 6, 0.5f * 4 / 6, 0.5f * 3 / 6, 0.5f * 2 / 6,
                                                    0.5f * 1 / 6}},
                                           KeyCase{"fullStrength", false, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}}),
                         CaseName());

struct TurnCase {
  const char* name;
  float randomness;
  // A direction turns back by 180 degrees, give or take the randomness. With 45 the angle is at
  // least 135 degrees, so the cosine is at most -0.7071 and at least -1.
  float maxCosine;  // of the angle between consecutive directions
  float minCosine;
};

class ShakeTurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(ShakeTurnTest, eachDirectionTurnsBackWithinTheRandomness) {
  const TurnCase c = GetParam();
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    const ShakePath path(seed, glm::vec3(1.0f), 12, c.randomness, false);
    const auto& keys = path.keys();
    // Pairs run over the inner keys, leaving out the first and the last, because a key of zero
    // length has no direction to normalise. Adding to k instead of subtracting from the unsigned
    // size avoids wrapping round on an empty path.
    for (std::size_t k = 2; k + 1 < keys.size(); ++k) {
      const float cosine = glm::dot(glm::normalize(keys[k - 1]), glm::normalize(keys[k]));
      EXPECT_LE(cosine, c.maxCosine + 1e-4f) << "seed " << seed << " key " << k;
      EXPECT_GE(cosine, c.minCosine - 1e-4f) << "seed " << seed << " key " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Randomness, ShakeTurnTest,
                         ::testing::Values(TurnCase{"noneIsStraightBackAndForth", 0, -1, -1},
                                           TurnCase{"upTo45Degrees", 45, -0.7071f, -1},
                                           TurnCase{"upTo90Degrees", 90, 0, -1}),
                         CaseName());

TEST(ShakePathDirections, fullRandomnessReachesEveryAxis) {
  // Collects the largest size seen on each axis over all seeds. A path confined to a plane or a
  // line would leave some axis low.
  glm::vec3 reach(0.0f);
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    const ShakePath path(seed, glm::vec3(1.0f), 10, 90, false);
    for (glm::vec3 key : path.keys()) reach = glm::max(reach, glm::abs(key));
  }
  EXPECT_GT(reach.x, 0.8f);
  EXPECT_GT(reach.y, 0.8f);
  EXPECT_GT(reach.z, 0.8f);
}

TEST_F(TweenFixture, nonsenseSettingsStillGiveABoundedShakeThatEndsOnTheStartScale) {
  struct Settings {
    int vibrato;
    float randomness;
  };
  for (Settings s : {Settings{INT_MAX, 90}, Settings{-5, 90}, Settings{0, 90}, Settings{10, -30},
                     Settings{10, 1000}, Settings{10, std::nanf("")}}) {
    object.setLocalScale(kStart);
    Tween t = shakeScale(object, 1.0f, 0.5f, s.vibrato, s.randomness);
    float furthest = 0;
    bool finite = true;
    while (t.isPlaying()) {
      world.step(kFrame);
      const float offset = glm::length(object.localScale() - kStart);
      // Finiteness needs its own flag: std::max keeps its first argument when the second is NaN,
      // so the furthest offset alone would hide it.
      finite = finite && std::isfinite(offset);
      furthest = std::max(furthest, offset);
    }
    EXPECT_TRUE(finite) << "vibrato " << s.vibrato << " randomness " << s.randomness;
    // Nonsense settings must not switch the shake off either; without this check, an object that
    // never moved would pass the others.
    EXPECT_GT(furthest, 0.0f) << "vibrato " << s.vibrato << " randomness " << s.randomness;
    EXPECT_LE(furthest, 0.5f + 1e-5f) << "vibrato " << s.vibrato << " randomness " << s.randomness;
    EXPECT_EQ(object.localScale(), kStart);
  }
}

TEST_F(TweenFixture, anAxisOfStrengthZeroNeverMoves) {
  object.setLocalScale(kStart);
  Tween t = shakeScale(object, 0.5f, glm::vec3(0.5f, 0.0f, 0.5f));
  bool moved = false;
  while (t.isPlaying()) {
    world.step(kFrame);
    EXPECT_EQ(object.localScale().y, kStart.y);
    // Shows that the shake was really running, since an idle one would also leave y unchanged.
    moved = moved || object.localScale().x != kStart.x;
  }
  EXPECT_TRUE(moved);
}

TEST(ShakeReproducibility, theSameWorldSeedGivesTheSameShakeAndAnotherSeedAnother) {
  // Each run gets a fresh World, so the seed is the only difference between runs, and the recorded
  // offsets can be compared exactly.
  auto run = [](std::uint64_t seed) {
    World world;
    world.random().seed(seed);
    GameObject& box = world.createObject("Box");
    return recordShake(world, box, 0.5f, 0.5f, 10, 90, true);
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

// Both objects start from the same scale with the same settings, so only separate random draws can
// make them differ after five frames.
TEST_F(TweenFixture, twoShakesStartedTogetherDoNotMirrorEachOther) {
  GameObject& other = world.createObject("Other");
  object.setLocalScale(kStart);
  other.setLocalScale(kStart);
  shakeScale(object, 0.5f, 0.5f);
  shakeScale(other, 0.5f, 0.5f);
  runFrames(world, 5);
  EXPECT_NE(object.localScale(), other.localScale());
}

}  // namespace
}  // namespace tw::testing
