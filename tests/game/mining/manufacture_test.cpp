// The manufacture: one waiting server at a time, a new one within a second of taking it.
#include "game/mining/manufacture.h"

#include <gtest/gtest.h>

#include "tests/game/mining/mining_world.h"

namespace tw {
namespace {

class ManufactureTest : public ::testing::Test, public testing::MiningWorld {};

// The first server is missing at 1.7 seconds and waiting at 1.8, because it counts as waiting only
// after sliding out to the output position.
TEST_F(ManufactureTest, neverMoreThanOneServerWaitsAndATakenOneIsReplacedWithinTwoSeconds) {
  Manufacture& m = makeManufacture({5, 0, 0}, 20);
  frames(1);
  EXPECT_EQ(m.SERVER_PRICE, 20);
  EXPECT_TRUE(m.manufacture->activeSelf());
  EXPECT_FALSE(m.holder->activeSelf());
  run(1.7);
  EXPECT_TRUE(m.serverList.empty()) << "still sliding out";
  run(0.1);
  ASSERT_EQ(m.serverList.size(), 1u);
  EXPECT_NEAR(m.serverList[0]->localPosition().z, Manufacture::kOutputZ, 1e-4f);
  run(10);
  EXPECT_EQ(m.serverList.size(), 1u);
  // Counting the copies as well as the list shows that no extra servers pile up outside the list
  // during the ten seconds.
  const std::size_t copies = m.serverPrefab->parent()->childCount();
  EXPECT_EQ(copies, 2u) << "the template and one server";

  GameObject* taken = m.TakeServer();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(m.TakeServer(), nullptr);
  world.destroy(*taken);
  // Up to one second before the next server starts, 0.75 for its slide, and a small margin for
  // frame steps.
  EXPECT_TRUE(runUntil([&] { return !m.serverList.empty(); }, 1.0 + 0.75 + 0.05));
}

TEST_F(ManufactureTest, aLockedManufactureProducesNothingUntilBought) {
  Manufacture& m = makeManufacture({5, 0, 0}, 20, true);
  // The machine is inactive while the label is attached, so the label is already there when it
  // runs and when Unlock writes the price.
  m.gameObject().setActive(false);
  m.serverText = &world.createObject("Price", &m.gameObject()).addComponent<WorldLabel>();
  m.gameObject().setActive(true);
  run(5);
  EXPECT_TRUE(m.serverList.empty());
  m.Unlock();
  EXPECT_EQ(world.prefs().getInt("Mining Manufacture"), 1);
  EXPECT_EQ(m.serverText->text, "$20");
  run(2);
  EXPECT_EQ(m.serverList.size(), 1u);
}

}  // namespace
}  // namespace tw
