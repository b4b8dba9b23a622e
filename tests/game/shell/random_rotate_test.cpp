// The random turn about the object's own up axis at creation.
#include "game/shell/random_rotate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <set>

#include "engine/world/world.h"

namespace tw {
namespace {

// The turn about local +Y that takes `before` to `after`, in degrees from 0 to 360.
double turnDegrees(glm::quat before, glm::quat after) {
  const glm::quat turn = glm::inverse(before) * after;
  // A turn about Y only: x and z of the quaternion stay zero.
  EXPECT_NEAR(turn.x, 0.0f, 1e-5f);
  EXPECT_NEAR(turn.z, 0.0f, 1e-5f);
  double degrees = glm::degrees(2.0 * std::atan2(static_cast<double>(turn.y), static_cast<double>(turn.w)));
  while (degrees < -1e-3) degrees += 360;
  while (degrees >= 360 - 1e-3) degrees -= 360;
  return degrees;
}

TEST(RandomRotate, TurnsByWholeDegreesFromZeroTo359AboutItsOwnUpAxis) {
  World world;
  world.random().seed(7);
  // Tilted first, so a turn about the world's up axis would show as x or z parts.
  const glm::quat tilt = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1, 0, 1)));
  std::set<int> seen;
  for (int i = 0; i < 4000; ++i) {
    GameObject& object = world.createObject("Bush");
    object.setLocalRotation(tilt);
    object.addComponent<RandomRotate>();
    const double degrees = turnDegrees(tilt, object.localRotation());
    const double whole = std::round(degrees);
    ASSERT_NEAR(degrees, whole, 0.01);
    ASSERT_GE(whole, 0);
    ASSERT_LE(whole, 359);
    seen.insert(static_cast<int>(whole));
    world.destroy(object);
  }
  // Both ends are drawn (4000 draws of 360 values miss one with odds of about 1 in 70000).
  EXPECT_TRUE(seen.count(0));
  EXPECT_TRUE(seen.count(359));
  EXPECT_GT(seen.size(), 350u);
}

TEST(RandomRotate, TheSameSeedTurnsTheSameWay) {
  auto turns = [](std::uint64_t seed) {
    World world;
    world.random().seed(seed);
    std::vector<glm::quat> out;
    for (int i = 0; i < 5; ++i) {
      GameObject& object = world.createObject("Tree");
      object.addComponent<RandomRotate>();
      out.push_back(object.localRotation());
    }
    return out;
  };
  EXPECT_EQ(turns(3), turns(3));
  EXPECT_NE(turns(3), turns(4));
}

}  // namespace
}  // namespace tw
