// What game code can ask the physics world: the current pairs of a collider, and which
// colliders overlap a sphere right now.
#include <gtest/gtest.h>

#include "trigger_scene.h"

namespace tw::testing {
namespace {

using PhysicsQueries = TriggerFixture;

TEST_F(PhysicsQueries, overlappingListsTheOtherSidesOfCurrentPairsInJoinOrder) {
  GameObject& second = volume("Second", {0, 0, 0});
  volume("First", {0.5f, 0, 0});  // joined later: listed later, whatever the name
  volume("Away", {10, 0, 0});
  GameObject& walker = body("Walker", {0, 0, 0});
  GameObject& other = body("Other", {0.2f, 0, 0});
  const Collider& walkerBody = *walker.getComponent<Collider>();
  const Collider& secondVolume = *second.getComponent<Collider>();

  EXPECT_TRUE(physics().overlapping(walkerBody).empty());  // nothing until a step has looked
  steps();
  EXPECT_EQ(names(physics().overlapping(walkerBody)), (Log{"Second", "First"}));
  EXPECT_EQ(names(physics().overlapping(secondVolume)), (Log{"Walker", "Other"}));

  second.setActive(false);
  EXPECT_EQ(names(physics().overlapping(walkerBody)), Log{"First"});  // at once, not next step
  EXPECT_TRUE(physics().overlapping(secondVolume).empty());
  other.setActive(false);
  EXPECT_TRUE(physics().overlapping(*other.getComponent<Collider>()).empty());
}

TEST_F(PhysicsQueries, overlapSphereFindsBodiesAndVolumesWhereTheyAreNow) {
  volume("Station", {0, 0, 0});
  volume("Far", {20, 0, 0});
  GameObject& walker = body("Walker", {5, 0, 0});
  GameObject& off = body("Off", {0, 0, 0});
  off.setActive(false);
  steps();
  walker.setPosition({1.2f, 0, 0});  // moved since the step
  // The box reaches x = 1, the walker's sphere x = 0.7: a probe at 1.5 with radius 0.5 meets
  // both at their edges.
  EXPECT_EQ(names(physics().overlapSphere({1.5f, 0, 0}, 0.5f)), (Log{"Station", "Walker"}));
  EXPECT_EQ(names(physics().overlapSphere({1.5f, 0, 0}, 0.29f)), Log{"Walker"});
  EXPECT_TRUE(physics().overlapSphere({10, 0, 0}, 1).empty());
}

}  // namespace
}  // namespace tw::testing
