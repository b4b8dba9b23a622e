// Taps: counted in the frame after they arrive, visible to game code for that one frame, and
// passed to the listeners that game code registered.
#include <gtest/gtest.h>

#include "engine/input/input_state.h"
#include "engine/reflect/reflect.h"
#include "engine/world/world.h"

namespace tw::testing {

// Records what Update saw of the frame's taps.
class TapReader : public Component {
  TW_COMPONENT(TapReader)
  std::vector<int> seen;
  void Update() override { seen.push_back(world().ensureService<InputState>().tapsThisFrame()); }
};

namespace {

constexpr double kFrame = 1.0 / 60;

struct TapTest : ::testing::Test {
  World world;
  InputState& input = world.ensureService<InputState>();
};

TEST_F(TapTest, aTapIsSeenByTheNextFrameOnly) {
  auto& reader = world.createObject("Reader").addComponent<TapReader>();
  world.step(kFrame);
  input.tap();
  EXPECT_FALSE(input.tappedThisFrame());
  world.step(kFrame);
  EXPECT_TRUE(input.tappedThisFrame());
  world.step(kFrame);
  input.tap();
  input.tap();
  world.step(kFrame);
  world.step(kFrame);
  EXPECT_EQ(reader.seen, (std::vector<int>{0, 1, 0, 2, 0}));
}

TEST_F(TapTest, listenersAreCalledOncePerTapAtTheStartOfTheFrame) {
  int calls = 0;
  std::int64_t frame = -1;
  const auto id = input.addTapListener([&] {
    ++calls;
    frame = world.time().frameCount;
  });
  input.tap();
  EXPECT_EQ(calls, 0);
  world.step(kFrame);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(frame, 1);
  input.tap();
  input.tap();
  world.step(kFrame);
  EXPECT_EQ(calls, 3);
  input.removeTapListener(id);
  input.tap();
  world.step(kFrame);
  EXPECT_EQ(calls, 3);
}

TEST_F(TapTest, aListenerOwnedByADestroyedComponentIsDropped) {
  GameObject& button = world.createObject("Button");
  auto& owner = button.addComponent<TapReader>();
  int calls = 0;
  input.addTapListener([&] { ++calls; }, &owner);
  EXPECT_EQ(input.tapListenerCount(), 1u);
  world.destroy(button);
  world.step(kFrame);
  input.tap();
  world.step(kFrame);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(input.tapListenerCount(), 0u);
}

TEST_F(TapTest, listenersMayAddAndRemoveListenersWhileTapsAreDispatched) {
  std::vector<std::string> calls;
  InputState::TapListenerId second = 0;
  // The first listener removes the second and adds a third; many additions force the list to
  // grow while it is being walked.
  input.addTapListener([&] {
    calls.push_back("first");
    input.removeTapListener(second);
    for (int i = 0; i < 20; ++i) input.addTapListener([&] { calls.push_back("late"); });
  });
  second = input.addTapListener([&] { calls.push_back("second"); });
  input.tap();
  world.step(kFrame);
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  calls.clear();
  input.removeTapListener(1);
  input.tap();
  world.step(kFrame);
  EXPECT_EQ(calls.size(), 20u);
}

TEST_F(TapTest, aTapDuringAFrameCountsInTheNextOne) {
  world.step(kFrame);
  input.addTapListener([&] {
    if (world.time().frameCount == 2) input.tap();  // e.g. a script tapping from game code
  });
  input.tap();
  world.step(kFrame);
  EXPECT_EQ(input.tapsThisFrame(), 1);
  world.step(kFrame);
  EXPECT_EQ(input.tapsThisFrame(), 1);
  world.step(kFrame);
  EXPECT_EQ(input.tapsThisFrame(), 0);
}

}  // namespace
}  // namespace tw::testing
