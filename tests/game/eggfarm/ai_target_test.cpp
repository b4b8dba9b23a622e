// Customer spots: their key and their place on the customer manager's list of free spots.
#include "game/eggfarm/ai_target.h"

#include <gtest/gtest.h>

#include "egg_customer_fixture.h"

namespace tw::customers_test {
namespace {

using AITargetTest = CustomerWorld;

// The third argument of shelf() is the number of spots, here two. The shelf's own name is not part
// of the key: Spot1 under Shelf1 gives "Farm_Shelves_Spot1".
TEST_F(AITargetTest, aSpotIsKeyedByAreaShelfGroupAndOwnNameAndJoinsTheFreeSpotsOnce) {
  ShelfBox& s = shelf("Shelf1", 0, 2);
  ASSERT_EQ(manager->aiTargets.size(), 2u);
  EXPECT_EQ(manager->aiTargets[0]->dataKey, "Farm_Shelves_Spot1");
  EXPECT_EQ(manager->aiTargets[1]->dataKey, "Farm_Shelves_Spot2");
  EXPECT_EQ(manager->aiTargets[0]->shelf(), &s);

  // Both spots are already listed when the first is offered again, so an unconditional append
  // would make the size 3.
  manager->addFreeTarget(*manager->aiTargets[0]);
  EXPECT_EQ(manager->aiTargets.size(), 2u) << "a free spot is not listed twice";
}

TEST_F(AITargetTest, aDestroyedSpotIsNoLongerHandedOut) {
  shelf("Shelf1", 0, 1);
  ASSERT_EQ(manager->aiTargets.size(), 1u);
  world.destroy(manager->aiTargets[0]->gameObject());
  // The destroyed spot leaves the list within this frame; after that an empty list yields null
  // rather than a spot.
  frames(1);
  EXPECT_TRUE(manager->freeTargets().empty());
  EXPECT_EQ(manager->takeRandomTarget(), nullptr);
}

TEST_F(AITargetTest, theCheckerWantsATriggerVolumeInsideAShelfAndAnArea) {
  GameObject& loose = world.createObject("Loose");
  loose.setActive(false);
  AITarget& spot = loose.addComponent<AITarget>();
  std::vector<std::string> problems;
  spot.checkContent(problems);
  EXPECT_EQ(problems.size(), 4u) << ::testing::PrintToString(problems);

  shelf("Shelf1", 0, 1);
  // The four reports on the loose spot are dropped so that they cannot count against the good one.
  problems.clear();
  manager->aiTargets[0]->checkContent(problems);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace
}  // namespace tw::customers_test
