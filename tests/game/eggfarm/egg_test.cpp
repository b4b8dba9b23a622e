// Eggs: colour and price by level, and a sliding egg's end in an egg box's intake.
#include <gtest/gtest.h>

#include "egg_test_support.h"
#include "engine/tween/tweens.h"

namespace tw::eggs_test {
namespace {

// --- Colour and price by level ---------------------------------------------------------------

struct LevelCase {
  int level;
  const char* material;  // what the egg shows once shown
  int price;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level " << c.level; }

class EggTest : public EggsFixture {};

class EggLevel : public EggsFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(EggLevel, anEggShownWithALevelTakesThatLevelsColourAndPrice) {
  const LevelCase c = GetParam();
  GameObject& o = eggObject(nullptr, "Egg", c.level, false);
  o.setActive(true);
  EXPECT_EQ(o.getComponent<MeshRenderer>()->material, c.material);
  EXPECT_EQ(o.getComponent<Egg>()->GetPrice(), c.price);
}

INSTANTIATE_TEST_SUITE_P(Levels, EggLevel,
                         ::testing::Values(LevelCase{1, "EggWhite", 1}, LevelCase{2, "EggOrange", 2},
                                           LevelCase{3, "EggPurple", 3}, LevelCase{4, "EggPurple", 3},
                                           LevelCase{9, "EggPurple", 3},
                                           // No colour for a level of 0 or less.
                                           LevelCase{0, "Unpainted", 0}, LevelCase{-2, "Unpainted", -2}));

TEST_F(EggTest, anEggTakesTheColourOfItsNewLevelEachTimeItIsShownAgain) {
  GameObject& o = eggObject(nullptr, "Egg", 1, true);
  Egg& egg = *o.getComponent<Egg>();
  egg.level = 3;
  EXPECT_EQ(o.getComponent<MeshRenderer>()->material, "EggWhite") << "only showing repaints";
  o.setActive(false);
  o.setActive(true);
  EXPECT_EQ(o.getComponent<MeshRenderer>()->material, "EggPurple");
}

TEST_F(EggTest, anEggWithoutItsThreeMaterialsKeepsItsLookAndTheCheckSaysSo) {
  GameObject& o = eggObject(nullptr, "Egg", 3, false);
  Egg& egg = *o.getComponent<Egg>();
  egg.colorMaterials = {"EggWhite"};
  o.setActive(true);
  EXPECT_EQ(o.getComponent<MeshRenderer>()->material, "Unpainted");
  std::vector<std::string> problems;
  egg.checkContent(problems);
  EXPECT_EQ(problems.size(), 1u);
}

// --- A sliding egg meets an intake -----------------------------------------------------------

class EggIntake : public EggsFixture {
 protected:
  void SetUp() override {
    EggsFixture::SetUp();
    farm = &area();
    boxA = &box(farm, "BoxA", 20);
  }

  // A sliding egg 0.3 to the side of the intake's centre, already moving towards -z (away from
  // the box's eggDest).
  GameObject& eggInIntake(int level = 2) {
    GameObject& e = slidingEgg(farm, {0.3f, 0, 0}, level);
    moveLocalAxis(e, Axis::Z, -10, 20);
    return e;
  }

  // Runs frames until the egg has been taken by a box; false after a second without.
  bool untilTaken(const Egg& egg) {
    return runUntil([&] { return egg.isTakenByBox(); }, 1.0) < 1.0;
  }

  GameObject* farm = nullptr;
  EggBox* boxA = nullptr;
};

TEST_F(EggIntake, aSlidingEggStopsJumpsToTheBoxAndIsCountedWhenItLands) {
  GameObject& e = eggInIntake(2);
  Ref<GameObject> egg(&e);
  ASSERT_TRUE(untilTaken(*e.getComponent<Egg>()));
  const glm::vec3 dest = boxA->eggDest->position();

  run(0.45);
  ASSERT_TRUE(egg);
  EXPECT_EQ(boxA->count, 0) << "counted only when the jump ends";
  // The jump keeps the egg's own sideways position and goes to the dest's height and depth;
  // the slide along z would have taken it the other way.
  EXPECT_FLOAT_EQ(egg->position().x, 0.3f);
  EXPECT_NEAR(egg->position().z, dest.z, 0.02f);

  run(0.1);
  EXPECT_FALSE(egg) << "the arriving egg is destroyed";
  EXPECT_EQ(boxA->count, 1);
  EXPECT_EQ(shownSlots(*boxA->eggBox).substr(0, 2), "10");
  EXPECT_EQ(boxA->eggBox->child(0)->getComponent<Egg>()->level, 2);
  EXPECT_TRUE(boxA->isShaking);
  EXPECT_EQ(prefs().getInt("Farm_BoxA_count"), 1);
}

TEST_F(EggIntake, aFullBoxSwallowsTheEggWithAShakeButKeepsItsCount) {
  run(kFrame);  // the box starts
  for (int i = 0; i < 20; ++i) boxA->AddToLast(1);
  GameObject& e = eggInIntake();
  Ref<GameObject> egg(&e);
  ASSERT_TRUE(untilTaken(*e.getComponent<Egg>()));
  run(0.55);
  EXPECT_FALSE(egg);
  EXPECT_EQ(boxA->count, 20);
  EXPECT_TRUE(boxA->isShaking);
  EXPECT_EQ(prefs().getInt("Farm_BoxA_count"), 20);
}

TEST_F(EggIntake, anEggThatEntersTheSameIntakeTwiceIsHandledOnce) {
  GameObject& e = eggInIntake();
  Ref<GameObject> egg(&e);
  ASSERT_TRUE(untilTaken(*e.getComponent<Egg>()));
  run(0.3);
  // Switching the intake off and on around the egg enters it again mid-jump.
  GameObject& intake = *boxA->gameObject().findChild("EggBoxTrigger");
  intake.setActive(false);
  run(kFrame);
  intake.setActive(true);
  run(0.25);
  EXPECT_FALSE(egg) << "destroyed when its first jump ended, not after a restarted one";
  EXPECT_EQ(boxA->count, 1);
  run(1.0);
  EXPECT_EQ(boxA->count, 1);
}

TEST_F(EggIntake, anEggTakenByOneBoxIsNotTakenOverByAnotherBoxsIntake) {
  EggBox& boxB = box(farm, "BoxB", 20);
  GameObject& intakeB = *boxB.gameObject().findChild("EggBoxTrigger");
  intakeB.setActive(false);
  GameObject& e = eggInIntake();
  Ref<GameObject> egg(&e);
  ASSERT_TRUE(untilTaken(*e.getComponent<Egg>()));
  run(0.2);
  intakeB.setActive(true);  // B's intake appears around the jumping egg
  run(0.4);
  EXPECT_FALSE(egg);
  EXPECT_EQ(boxA->count, 1);
  EXPECT_EQ(boxB.count, 0);
}

TEST_F(EggIntake, anIntakeWithoutABoxStopsTheSlideAndTheEggStaysWhereItIs) {
  GameObject& stray = world().createObject("Stray", farm);
  stray.setPosition({0, 0, 5});
  volume(stray, "EggBoxTrigger", {0, 0, 0});
  GameObject& e = slidingEgg(farm, {0.3f, 0, 5}, 1);
  moveLocalAxis(e, Axis::Z, 10, 20);
  Ref<GameObject> egg(&e);
  run(0.1);
  const glm::vec3 stopped = e.position();
  run(2.0);
  ASSERT_TRUE(egg);
  EXPECT_EQ(egg->position(), stopped);
  EXPECT_FALSE(isTweening(*egg));
  EXPECT_EQ(boxA->count, 0);
}

TEST_F(EggIntake, anEggThatIsNotSlidingPassesThroughAnIntake) {
  // A carried or flying egg with a body collider, such as a copy of a box's slot.
  GameObject& e = eggObject(farm, "Carried", 1, false);
  e.setPosition({0.3f, 0, 0});
  e.addComponent<SphereCollider>().radius = 0.05f;
  e.setActive(true);
  moveLocalAxis(e, Axis::Z, 10, 20);
  Ref<GameObject> egg(&e);
  run(1.0);
  ASSERT_TRUE(egg);
  EXPECT_FALSE(e.getComponent<Egg>()->isTakenByBox());
  EXPECT_TRUE(isTweening(e));
  EXPECT_EQ(boxA->count, 0);
}

}  // namespace
}  // namespace tw::eggs_test
