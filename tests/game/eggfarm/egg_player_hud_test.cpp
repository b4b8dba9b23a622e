// What the HUD shows of the egg farm's player: its cash and the chicken counter
// "<chickens>/<living chickens>", followed each step, and the joystick's moves reaching it.
#include <gtest/gtest.h>

#include "engine/store/pref_store.h"
#include "game/eggfarm/egg_player_controller.h"
#include "game/shell/ui_manager.h"
#include "tests/game/shell/hud_fixture.h"

namespace tw {
namespace {

using hud_testing::GameStart;
using hud_testing::withPlayer;

constexpr double kFirstStart = 1'700'000'000;

class EggFarmHudTest : public ::testing::Test {
 protected:
  std::unique_ptr<PrefStore> store = PrefStore::openInMemory();
};

TEST_F(EggFarmHudTest, CountersShowTheLoadedCashBeforeTheTapAndFollowThePlayerEachStep) {
  store->setInt("TotalCash", 123456);
  GameStart game(*store, kFirstStart, withPlayer<EggPlayerController>);
  game.run(0.05);
  EXPECT_EQ(game.hud().totalCash->text, "123456") << "plain, not shortened";
  EXPECT_EQ(game.hud().totalObj->text, "0/0");

  EggPlayerController& player = *EggPlayerController::instance;
  player.cashAmount = 7;
  player.totalChicken = 6;
  player.totalActiveChicken = 5;
  game.run(0.05);
  EXPECT_EQ(game.hud().totalCash->text, "7");
  EXPECT_EQ(game.hud().totalObj->text, "6/5");
}

TEST_F(EggFarmHudTest, JoystickMovesReachThePlayer) {
  GameStart game(*store, kFirstStart, withPlayer<EggPlayerController>);
  ASSERT_TRUE(game.hud().playerController);
  game.hud().OnJoystickMoveStart();
  EXPECT_TRUE(EggPlayerController::instance->running);
  game.hud().OnJoystickMoveEnd();
  EXPECT_FALSE(EggPlayerController::instance->running);
}

}  // namespace
}  // namespace tw
