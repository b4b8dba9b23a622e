// Copies told apart by number: what World::instantiate gives them, and the paths that name them.
#include "engine/world/object_path.h"

#include <gtest/gtest.h>

#include "engine/world/world.h"

namespace tw::testing {
namespace {

struct ObjectPathFixture : ::testing::Test {
  World world;
  GameObject& shop = world.createObject("Shop");
  GameObject& yard = world.createObject("Yard");
  GameObject& customer = world.createObject("Customer", &shop);
  GameObject& hat = world.createObject("Hat", &customer);
};

TEST_F(ObjectPathFixture, copiesAreNumberedPerNameAcrossParentsAndNeverRenumbered) {
  GameObject& first = world.instantiate(customer, &shop);
  GameObject& second = world.instantiate(customer, &yard);
  GameObject& ofACopy = world.instantiate(first, &shop);
  GameObject& hatCopy = world.instantiate(hat, &shop);
  EXPECT_EQ(customer.copyNumber(), 0);
  EXPECT_EQ(first.copyNumber(), 1);
  EXPECT_EQ(second.copyNumber(), 2);
  EXPECT_EQ(ofACopy.copyNumber(), 3);
  EXPECT_EQ(hatCopy.copyNumber(), 1);
  // Names stay as they were: save keys are built from them.
  EXPECT_EQ(first.name(), "Customer");
  // Only the root of a copy is numbered.
  EXPECT_EQ(first.child(0)->copyNumber(), 0);

  world.destroy(first);
  world.step(0.02);
  EXPECT_EQ(world.instantiate(customer, &shop).copyNumber(), 4);
  second.setParent(&shop);
  EXPECT_EQ(indexedPath(second), "Shop/Customer#2");
}

TEST_F(ObjectPathFixture, indexedPathsFindTheCopyOfThatNumberAndPlainPathsTheFirstOfTheName) {
  GameObject& first = world.instantiate(customer, &shop);
  GameObject& second = world.instantiate(customer, &shop);
  GameObject& loose = world.instantiate(customer);
  struct Case {
    const char* path;
    GameObject* found;
  };
  const Case cases[] = {
      {"Shop/Customer", &customer},
      {"Shop/Customer#1", &first},
      {"Shop/Customer#2/Hat", second.child(0)},
      {"Customer#3", &loose},
      {"Shop/Customer#3", nullptr},  // that copy is not under Shop
      {"Shop/Customer#9", nullptr},
      {"Shop/Customer#0", nullptr},  // 0 is no copy number: read as a name,
                                     // which nothing has
      {"Yard/Customer#1", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(findIndexed(world, c.path), c.found) << c.path;
  EXPECT_EQ(indexedPath(*second.child(0)), "Shop/Customer#2/Hat");
  EXPECT_EQ(indexedPath(loose), "Customer#3");
  EXPECT_EQ(indexedPath(hat), "Shop/Customer/Hat");
}

TEST_F(ObjectPathFixture, aHashThatIsNoCopyNumberIsPartOfTheName) {
  GameObject& odd = world.createObject("Sign#A", &yard);
  EXPECT_EQ(findIndexed(world, "Yard/Sign#A"), &odd);
  EXPECT_EQ(indexedPath(odd), "Yard/Sign#A");
}

}  // namespace
}  // namespace tw::testing
