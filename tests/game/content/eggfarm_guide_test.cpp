// The shipped farm's first-session guide: after the first tap the arrow and the hint lead to
// the step at hand, and once the first lock is paid they are gone for good on that save.
#include <gtest/gtest.h>

#include "game/eggfarm/egg_player_controller.h"
#include "game/eggfarm/first_steps_guide.h"
#include "game/shell/ui_manager.h"
#include "level_world.h"

namespace tw::level_test {
namespace {

class EggFarmGuide : public EggFarmWorld {
 protected:
  void tap() {
    step(kFrame);
    UiManager::instance->TapToStart();
    step(kFrame);
  }
  FirstStepsGuide& guide() { return *world.findObjectsOfType<FirstStepsGuide>().front(); }
  GameObject& arrow() { return *world.find("Guide/Arrow"); }
  GameObject& hint() { return *world.find("HUD/GuideHint"); }
  std::string hintText() { return world.find("HUD/GuideHint/Text")->getComponent<UiText>()->text; }
  // The arrow hangs over the spot, whatever its bob.
  void expectArrowOver(const char* spot) {
    const glm::vec3 a = arrow().position(), s = world.find(spot)->position();
    EXPECT_NEAR(a.x, s.x, 1e-4f) << spot;
    EXPECT_NEAR(a.z, s.z, 1e-4f) << spot;
    EXPECT_GT(a.y, s.y + 1.5f) << spot;
  }
};

TEST_F(EggFarmGuide, leadsANewPlayerFromTheEggsToTheShelfTheCashAndTheLock) {
  step(kFrame);
  EXPECT_FALSE(arrow().activeInHierarchy()) << "nothing before the first tap";
  EXPECT_FALSE(hint().activeInHierarchy());
  tap();
  ASSERT_TRUE(arrow().activeInHierarchy());
  ASSERT_TRUE(hint().activeInHierarchy());
  EXPECT_EQ(hintText(), "PICK UP THE EGGS");
  expectArrowOver("Farm/Row1/Box1/PickEggTrigger");

  EggPlayerController& player = *EggPlayerController::instance;
  GameObject* egg = world.find("Farm/Row1/Box1");
  player.listCarry.push_back(egg);
  step(kFrame);
  EXPECT_EQ(hintText(), "PUT THE EGGS ON THE SHELF");
  expectArrowOver("Farm/Aisle1/Shelf1/EggShelfTrigger");
  player.listCarry.clear();

  guide().pile->count = 3;
  step(kFrame);
  EXPECT_EQ(hintText(), "TAKE THE CASH");
  expectArrowOver("Farm/CashPile");
  guide().pile->count = 0;

  player.cashAmount = guide().firstLock->unlockPrice - 1;
  step(kFrame);
  EXPECT_EQ(hintText(), "PICK UP THE EGGS") << "not enough for the lock yet";
  player.cashAmount = guide().firstLock->unlockPrice;
  step(kFrame);
  EXPECT_EQ(hintText(), "STAND HERE TO OPEN A NEW ROW");
  expectArrowOver("Farm/Row3Lock/Holder/ObjectTrigger");
}

TEST_F(EggFarmGuide, isGoneOnceTheFirstLockIsPaidAndNeverShowsAgainOnThatSave) {
  tap();
  ASSERT_TRUE(arrow().activeInHierarchy());
  guide().firstLock->Unlock();
  step(kFrame);
  EXPECT_FALSE(arrow().activeInHierarchy());
  EXPECT_FALSE(hint().activeInHierarchy());

  // The game started again on the same save.
  World again;
  again.setPrefs(prefs.get());
  again.setClock(&clock);
  loader.load(again, "scenes/eggfarm.json");
  again.step(kFrame);
  UiManager::instance->TapToStart();
  for (int i = 0; i < 10; ++i) again.step(kFrame);
  EXPECT_FALSE(again.find("Guide/Arrow")->activeInHierarchy());
  EXPECT_FALSE(again.find("HUD/GuideHint")->activeInHierarchy());
}

}  // namespace
}  // namespace tw::level_test
