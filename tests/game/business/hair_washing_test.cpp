// The hair-wash mini-game: bubbles appear while its control is held, at the same pace at 30 and
// 60 frames a second; it finishes once all are out and closes itself, handing the level back.
#include "game/business/hair_washing.h"

#include <gtest/gtest.h>

#include "tests/game/business/salon_world.h"

namespace tw::testing {
namespace {

class HairWashingTest : public ::testing::Test, public SalonWorld {
 protected:
  // Opened as the salon opens it: the level's camera and joystick put away, the copy shown.
  HairWashing& open(int bubbles) {
    makeSalonPlayer(100);
    HairWashing& templ = washTemplate(bubbles);
    mainCam->hide();
    hud->SetJoystickVisible(false);
    wash = &openWash(templ);
    station = &wash->gameObject();
    control = station->findChild("Control")->getComponent<UiButton>();
    world.step(kFrame);
    return *wash;
  }
  int shown() const { return shownChildren(*wash->bubbleRoot); }
  std::string materialOf(int bubble) const {
    return wash->bubbleRoot->child(static_cast<std::size_t>(bubble))->getComponent<MeshRenderer>()->material;
  }

  HairWashing* wash = nullptr;
  Ref<GameObject> station;
  UiButton* control = nullptr;
};

// The pace of the emitter and the close, at two frame rates: whatever the frame rate, the 20th
// bubble is out 0.95 s after the press and the station closes at 2.5 s (the last step's 0.05 s,
// the 0.5 s pause, then 1 s), each within one frame.
class HairWashingPace : public HairWashingTest, public ::testing::WithParamInterface<int> {};

TEST_P(HairWashingPace, twentyBubblesAreOutWithinASecondAndTheStationClosesOneAndAHalfSecondsLater) {
  const double dt = 1.0 / GetParam();
  open(20);
  ASSERT_TRUE(control->beginHold());
  EXPECT_TRUE(wash->isWashing);
  EXPECT_TRUE(wash->handAni->gameObject().activeSelf());
  EXPECT_TRUE(wash->handAni->enabled());
  EXPECT_EQ(shown(), 1) << "the first bubble comes with the press";
  double t = 0, halfOut = -1, allOut = -1, finished = -1;
  while (station && t < 4) {
    world.step(dt);
    t += dt;
    if (allOut < 0 && shown() == 20) allOut = t;
    if (finished < 0 && wash->isFinished()) {
      finished = t;
      EXPECT_TRUE(wash->psBubblePop->isPlaying());
      EXPECT_FALSE(wash->bubbleRoot->activeSelf());
      EXPECT_FALSE(wash->isWashing);
      EXPECT_FALSE(wash->handAni->gameObject().activeSelf());
      EXPECT_FALSE(mainCam->isShown()) << "the level stays away until the close";
    }
    if (halfOut < 0 && shown() >= 10) halfOut = t;
  }
  EXPECT_NEAR(halfOut, 0.45, dt + 1e-9) << "the tenth bubble on time, not a frame's worth late";
  EXPECT_GE(allOut, 0.95 - 1e-9);
  EXPECT_LE(allOut, 0.95 + dt + 1e-9);
  EXPECT_NEAR(finished, 1.5, dt + 1e-9);
  ASSERT_FALSE(station) << "the used station destroyed itself";
  EXPECT_NEAR(t, 2.5, dt + 1e-9);
  EXPECT_TRUE(mainCam->isShown());
  EXPECT_TRUE(hud->joystick->activated);
  EXPECT_FALSE(hud->moveToPlayPanel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(FrameRates, HairWashingPace, ::testing::Values(30, 60),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

TEST_F(HairWashingTest, releasingKeepsTheBubblesLeftAndPressingAgainGoesOnWithTheNextOne) {
  open(20);
  control->beginHold();
  run(0.22);  // bubbles at 0, 0.05 ... 0.2
  control->endHold();
  EXPECT_EQ(shown(), 5);
  EXPECT_FALSE(wash->isWashing);
  EXPECT_FALSE(wash->handAni->gameObject().activeSelf());
  run(2);
  EXPECT_EQ(shown(), 5);
  ASSERT_TRUE(station) << "a station with bubbles left stays open";
  EXPECT_FALSE(wash->isFinished());
  control->beginHold();
  EXPECT_EQ(shown(), 6);
  run(0.8);
  EXPECT_EQ(shown(), 20);
  EXPECT_TRUE(station);
  run(1.8);
  EXPECT_FALSE(station);
}

// However the control is worked, one emitter runs: pressing it twice, or tapping it every frame,
// is never faster than holding it.
TEST_F(HairWashingTest, pressingOftenNeverShowsBubblesFasterThanHolding) {
  open(40);
  control->beginHold();
  wash->Wash();
  wash->Wash();
  run(0.22);
  EXPECT_EQ(shown(), 5);
  control->endHold();
  run(1);
  const int before = shown();
  for (int i = 0; i < 30; ++i) {  // half a second of tapping, one press and release a frame
    control->beginHold();
    world.step(kFrame);
    control->endHold();
  }
  EXPECT_LE(shown() - before, 11);
  EXPECT_GE(shown() - before, 5);
}

TEST_F(HairWashingTest, aShampooChosenAfterSomeBubblesAreOutColoursOnlyTheRest) {
  open(20);
  control->beginHold();
  run(0.22);
  control->endHold();
  ASSERT_EQ(shown(), 5);
  wash->SetMaterial(1);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(materialOf(i), i < 5 ? kPlainMaterial : "Blue") << i;
  wash->SetMaterial(3);  // no fourth shampoo: nothing changes
  wash->SetMaterial(-1);
  EXPECT_EQ(materialOf(19), "Blue");
}

// The shop gives its shampoo to a copy that has not been shown yet: all its bubbles take it.
TEST_F(HairWashingTest, aShampooGivenBeforeTheStationIsFirstShownColoursEveryBubble) {
  makeSalonPlayer(100);
  HairWashing& templ = washTemplate(6);
  GameObject& copy = world.instantiate(templ.gameObject());
  HairWashing& w = *copy.getComponent<HairWashing>();
  w.SetMaterial(2);
  copy.setActive(true);
  world.step(kFrame);
  ASSERT_EQ(w.bubbles.size(), 6u);
  for (const auto& bubble : w.bubbles) EXPECT_EQ(bubble->getComponent<MeshRenderer>()->material, "Green");
  const GameObject& templateBubble = *templ.bubbleRoot->child(0);
  EXPECT_EQ(templateBubble.getComponent<MeshRenderer>()->material, kPlainMaterial)
      << "the template is untouched";
}

// A thumb already on the control when the bought wash appears presses it before the station's
// first frame: the wash starts with its first bubble instead of finishing empty.
TEST_F(HairWashingTest, aPressInTheFrameTheStationAppearsStartsTheWash) {
  makeSalonPlayer(100);
  HairWashing& templ = washTemplate(20);
  GameObject& copy = world.instantiate(templ.gameObject());
  HairWashing& w = *copy.getComponent<HairWashing>();
  copy.setActive(true);
  w.Wash();
  EXPECT_EQ(shownChildren(*w.bubbleRoot), 1);
  run(0.58);  // bubbles at 0, 0.05 ... 0.55
  EXPECT_FALSE(w.isFinished());
  EXPECT_EQ(shownChildren(*w.bubbleRoot), 12);
}

}  // namespace
}  // namespace tw::testing
