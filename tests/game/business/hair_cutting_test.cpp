// The hair-cut mini-game: the chosen style is the only one shown, its pieces appear in order
// while the control is held, and once the style is done it closes itself.
#include "game/business/hair_cutting.h"

#include <gtest/gtest.h>

#include "tests/game/business/salon_world.h"

namespace tw::testing {
namespace {

class HairCuttingTest : public ::testing::Test, public SalonWorld {};

TEST_F(HairCuttingTest, theChosenStyleIsTheOnlyOneShownAndItsPiecesAreTheOnesToAppear) {
  makeSalonPlayer(100);
  HairCutting& templ = cutTemplate(3, 4);
  HairCutting& cut = openCut(templ, 1);
  for (int s = 0; s < 3; ++s)
    EXPECT_EQ(cut.hairstyles[static_cast<std::size_t>(s)]->activeSelf(), s == 1) << s;
  ASSERT_EQ(cut.hair.size(), 4u);
  for (std::size_t p = 0; p < 4; ++p) EXPECT_EQ(cut.hair[p].get(), cut.hairstyles[1]->child(p));
  cut.SelectStyle(7);  // no such style: none shown, nothing to cut
  EXPECT_TRUE(cut.hair.empty());
  for (const auto& style : cut.hairstyles) EXPECT_FALSE(style->activeSelf());
}

TEST_F(HairCuttingTest, holdingCutsThePiecesInOrderThenItFinishesWithItsPopAndClosesItself) {
  makeSalonPlayer(100);
  HairCutting& templ = cutTemplate(2, 10);
  mainCam->hide();
  hud->SetJoystickVisible(false);
  HairCutting& cut = openCut(templ, 0);
  const Ref<GameObject> station(&cut.gameObject());
  GameObject& style = *cut.hairstyles[0];
  world.step(kFrame);
  ASSERT_TRUE(station->findChild("Control")->getComponent<UiButton>()->beginHold());
  EXPECT_TRUE(cut.isCutting);
  run(0.12);  // pieces at 0, 0.05, 0.1
  EXPECT_TRUE(style.child(2)->activeSelf());
  EXPECT_FALSE(style.child(3)->activeSelf());
  ASSERT_TRUE(runUntil([&] { return cut.isFinished(); }, 2));
  EXPECT_TRUE(cut.psPop->isPlaying());
  EXPECT_TRUE(style.activeSelf()) << "the finished style stays shown";
  EXPECT_EQ(shownChildren(style), 10);
  EXPECT_FALSE(cut.handAni->gameObject().activeSelf());
  EXPECT_TRUE(station);
  run(1.05);
  EXPECT_FALSE(station);
  EXPECT_TRUE(mainCam->isShown());
  EXPECT_TRUE(hud->joystick->activated);
}

}  // namespace
}  // namespace tw::testing
