// Tweens against timed sequences: tweens advance after the sequences of a frame, and both end on
// frame boundaries of the same scaled clock, so a 0.11 s jump lands before a 0.12 s wait started
// with it is over.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"
#include "tween_test_util.h"

namespace tw::testing {
namespace {

// Picks items one by one like a carrier: start a jump, then wait before testing the stack again.
class Picker : public Component {
  TW_COMPONENT(Picker)
  float jumpSeconds = 0.11f;
  double waitSeconds = 0.12;
  int items = 3;
  int onStack = 0;
  std::vector<std::string> log;

  void Start() override { startSequence(PickAll()); }

  Task PickAll() {
    for (int i = 0; i < items; ++i) {
      log.push_back("pick " + std::to_string(onStack));
      GameObject& item = world().createObject("Item");
      jump(item, {0, 1, 0}, 0.5f, 1, jumpSeconds).onComplete([this] {
        ++onStack;
        log.push_back("land " + std::to_string(onStack));
      });
      co_await wait(waitSeconds);
    }
    log.push_back("done " + std::to_string(onStack));
  }
};

struct OrderCase {
  const char* name;
  float jumpSeconds;
  double waitSeconds;
  std::vector<std::string> expected;
};

class FrameOrderTest : public TweenFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(FrameOrderTest, eachWaitSeesTheJumpsThatEndedBeforeIt) {
  const OrderCase& c = GetParam();
  Picker& picker = object.addComponent<Picker>();
  picker.jumpSeconds = c.jumpSeconds;
  picker.waitSeconds = c.waitSeconds;
  runFrames(world, 60);
  EXPECT_EQ(picker.log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    JumpsAndWaits, FrameOrderTest,
    ::testing::Values(
        // Seven frames for the jump, eight for the wait: every pick sees the previous item landed.
        OrderCase{"jumpShorterThanWait",
                  0.11f,
                  0.12,
                  {"pick 0", "land 1", "pick 1", "land 2", "pick 2", "land 3", "done 3"}},
        // Both end in the same frame: the sequence goes on first, the jump lands after it.
        OrderCase{"jumpAsLongAsWait",
                  0.12f,
                  0.12,
                  {"pick 0", "pick 0", "land 1", "pick 1", "land 2", "done 2", "land 3"}}),
    CaseName());

TEST_F(TweenFixture, aJumpAndAWaitOfTheSameLengthStartedTogetherEndInTheSameFrame) {
  Picker& picker = object.addComponent<Picker>();
  picker.items = 1;
  picker.jumpSeconds = 0.25f;
  picker.waitSeconds = 0.25;
  runFrames(world, 1);  // Start: the pick begins in frame 1
  std::int64_t landFrame = 0;
  std::int64_t doneFrame = 0;
  for (int f = 0; f < 30 && (!landFrame || !doneFrame); ++f) {
    world.step(kFrame);
    if (!landFrame && picker.onStack == 1) landFrame = world.time().frameCount;
    const bool done = std::find(picker.log.begin(), picker.log.end(), "done 0") != picker.log.end();
    if (!doneFrame && done) doneFrame = world.time().frameCount;
  }
  EXPECT_EQ(landFrame, 16);  // 15 frames after frame 1
  EXPECT_EQ(doneFrame, landFrame);
}

}  // namespace
}  // namespace tw::testing
