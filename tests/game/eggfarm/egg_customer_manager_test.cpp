// The customer manager: the first customer 0.5 s after the start, then one every 3 s while a
// spot is free, none while every spot is reserved, and a random template copied to its place.
#include "game/eggfarm/egg_customer_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "egg_customer_fixture.h"

namespace tw::customers_test {
namespace {

class ManagerTest : public CustomerWorld {
 protected:
  // Game times at which the number of customers in the farm grew, over the next `seconds`.
  std::vector<double> arrivals(double seconds, const std::function<void()>& eachFrame = {}) {
    std::vector<double> times;
    std::size_t seen = customers().size();
    const int count = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < count; ++i) {
      world.step(kFrame);
      if (eachFrame) eachFrame();
      for (std::size_t n = customers().size(); seen < n; ++seen) times.push_back(world.time().time);
    }
    return times;
  }
  // The manager starts in the first frame (game time kFrame); its ticks fall 0.5 s later and
  // then every 3 s.
  static double tickTime(int tick) { return kFrame + 0.5 + 3.0 * tick; }
  static void expectOnTick(double t, int tick) {
    EXPECT_NEAR(t, tickTime(tick), 0.5 * kFrame) << "tick " << tick;
  }
};

TEST_F(ManagerTest, withThreeFreeSpotsThreeCustomersComeThreeSecondsApartAndNoFourth) {
  shelf("Shelf1", 0, 3);  // an empty shelf: nobody ever leaves
  const std::vector<double> times = arrivals(30);
  ASSERT_EQ(times.size(), 3u);
  for (int i = 0; i < 3; ++i) expectOnTick(times[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(manager->spawnCount, 3);
  EXPECT_TRUE(manager->aiTargets.empty()) << "every spot is reserved";
  std::set<const GameObject*> spots;
  for (const EggCustomer* c : customers()) spots.insert(spotOf(*c));
  EXPECT_EQ(spots.size(), 3u) << "each customer reserved a spot of its own";
}

TEST_F(ManagerTest, theFourthCustomerComesAtTheFirstTickAfterASpotIsGivenBackAndNotBefore) {
  // Three shelves of one spot each; only the first has eggs, enough for any request.
  shelf("Shelf1", -4, 1, {1, 1, 1, 1, 1, 1, 1});
  shelf("Shelf2", 0, 1);
  shelf("Shelf3", 4, 1);
  double givenBack = -1;
  bool reservedSpotListed = false;
  const std::vector<double> times = arrivals(40, [&] {
    for (const EggCustomer* c : customers()) {
      const GameObject* spot = spotOf(*c);
      if (!c->isPaid && spot && isFree(*spot)) reservedSpotListed = true;
      if (c->isPaid && givenBack < 0) givenBack = world.time().time;
    }
  });
  EXPECT_FALSE(reservedSpotListed) << "a spot is free again only once its customer has paid";
  ASSERT_GT(givenBack, 0) << "the customer at the full shelf paid on its way out";
  ASSERT_GE(times.size(), 4u);
  const double fourth = times[3];
  EXPECT_GT(fourth, givenBack);
  int tick = 0;
  while (tickTime(tick) < givenBack) ++tick;
  expectOnTick(fourth, tick);
}

TEST_F(ManagerTest, aSpawnCopiesARandomTemplateToItsPlaceUnderTheManagersParentAndShowsIt) {
  GameObject& level = world.createObject("Level");
  manager->gameObject().setParent(&level);
  GameObject& second = world.instantiate(*customerTemplate, &manager->gameObject());
  second.setName("Customer2");
  second.setPosition({3, 0, -10});
  second.setEulerAngles({0, 90, 0});

  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    manager->SpawnCustomer();
    GameObject& copy = *level.child(level.childCount() - 1);
    seen.insert(copy.name());
    const GameObject& from = *manager->gameObject().findChild(copy.name());
    EXPECT_TRUE(copy.activeSelf());
    EXPECT_NEAR(glm::distance(copy.position(), from.position()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(copy.rotation(), from.rotation()), 1.0f, 1e-4f);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Customer", "Customer2"}));
  EXPECT_EQ(manager->spawnCount, 20);
  EXPECT_FALSE(customerTemplate->activeSelf()) << "the templates stay hidden";
}

TEST_F(ManagerTest, aManagerWithoutTemplatesSendsNobody) {
  world.destroy(*customerTemplate);
  shelf("Shelf1", 0, 3);
  run(10);
  EXPECT_TRUE(customers().empty());
  EXPECT_EQ(manager->spawnCount, 0);
  std::vector<std::string> problems;
  manager->checkContent(problems);
  EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
}  // namespace tw::customers_test
