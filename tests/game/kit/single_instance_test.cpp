// The single instance: claimed when created, released when gone, and never released by an
// object that is no longer the instance.
#include "game/kit/single_instance.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/reflect/reflect.h"
#include "engine/world/world.h"

namespace tw {

// Ties the claim to Awake and the release to OnDestroy, so adding or destroying a Solo is all the
// tests need to move the shared pointer. That pointer is static and outlives any one world, which
// is why worlds are also torn down in both orders.
class Solo : public Component, public SingleInstance<Solo> {
  TW_COMPONENT(Solo)
 public:
  void Awake() override { claimInstance(); }
  void OnDestroy() override { releaseInstance(); }
};

namespace {

constexpr double kFrame = 1.0 / 60;

TEST(SingleInstanceTest, theInstanceIsTheObjectCreatedLastAndAnOlderOneGoingLeavesIt) {
  World world;
  Solo& first = world.createObject("First").addComponent<Solo>();
  EXPECT_EQ(Solo::instance, &first);
  Solo& second = world.createObject("Second").addComponent<Solo>();
  EXPECT_EQ(Solo::instance, &second);

  world.destroy(first.gameObject());
  // Destruction takes effect in the step, and the late release by the first object must find that
  // the pointer is no longer its own.
  world.step(kFrame);
  EXPECT_EQ(Solo::instance, &second) << "the first object went after the second claimed the place";

  world.destroy(second.gameObject());
  world.step(kFrame);
  EXPECT_EQ(Solo::instance, nullptr);
}

TEST(SingleInstanceTest, aWorldBuiltAfterAnotherHasItsOwnInstanceWhateverOrderTheyGoIn) {
  {
    World lone;
    lone.createObject("Lone").addComponent<Solo>();
  }
  EXPECT_EQ(Solo::instance, nullptr) << "a world that goes takes its instance with it";

  auto older = std::make_unique<World>();
  older->createObject("Old").addComponent<Solo>();
  World newer;
  Solo& current = newer.createObject("New").addComponent<Solo>();
  // The old world's Solo is released after the new one claimed the place; clearing the pointer
  // without comparing it would leave the new world with no instance.
  older.reset();
  EXPECT_EQ(Solo::instance, &current);
}

}  // namespace
}  // namespace tw
