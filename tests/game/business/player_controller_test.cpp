// The business player: its own start-up, money, bins and the area panel spot.
#include "game/business/player_controller.h"

#include <gtest/gtest.h>

#include "tests/game/business/business_fixture.h"

namespace tw {
namespace {

// Runs the player in a small world where stored values, trigger volumes and areas are set up by
// hand, then moves it with walkTo and lets time pass. Stored values the player starts from must be
// written before makePlayer, and one frame is stepped before its state is read. The bin and panel
// tests depend on how long the player stays inside a volume.
class PlayerControllerTest : public ::testing::Test, public testing::BusinessWorld {};

TEST_F(PlayerControllerTest, startsFromTheSharedCashAndTheStoredObjectTotal) {
  world.prefs().setInt("TotalCash", 120);
  world.prefs().setInt("TotalObj", 7);
  PlayerController& player = makePlayer();
  frames(1);
  EXPECT_EQ(PlayerController::instance, &player);
  EXPECT_EQ(player.cashAmount, 120) << "one wallet with the egg farm";
  EXPECT_EQ(player.objAmount, 7);
  EXPECT_EQ(player.hudCounterText(), "7");
}

TEST_F(PlayerControllerTest, addCashIsStoredAtOnce) {
  PlayerController& player = makePlayer();
  frames(1);
  player.AddCash(250);
  EXPECT_EQ(player.cashAmount, 250);
  // No frame is stepped between AddCash and this check, so an auto-save cannot be what stored the
  // value.
  EXPECT_EQ(stored("TotalCash"), 250) << "no wait for the auto-save";
}

TEST_F(PlayerControllerTest, upgradeLevelsAreThePlayersOwnKeysDefaultingToOne) {
  PlayerController& player = makePlayer();
  frames(1);
  EXPECT_EQ(player.GetUpgradeLevel("PlayerCapacity"), 1);
  // The key is "player_" plus the upgrade's name; a value under the bare name must not be picked
  // up.
  world.prefs().setInt("player_PlayerCapacity", 4);
  EXPECT_EQ(player.GetUpgradeLevel("PlayerCapacity"), 4);
  world.prefs().setInt("PlayerCapacity", 9);
  EXPECT_EQ(player.GetUpgradeLevel("PlayerCapacity"), 4) << "the egg farm's capacity is another key";
}

// The kind serves twice, as the name of the carried object and as the name of its CarryObjType
// value.
struct BinCase {
  const char* kind;
  bool thrown;
};

class BinTest : public PlayerControllerTest, public ::testing::WithParamInterface<BinCase> {};

TEST_P(BinTest, theBinTakesCarriedItemsButNeverACarriedPerson) {
  const BinCase& c = GetParam();
  PlayerController& player = makePlayer();
  GameObject& bin = volume("BinTrigger", {0, 0, 10});
  world.createObject("Hole", &bin);
  frames(1);
  GameObject& item = world.createObject(c.kind, player.carryHolder.get());
  player.listCarry.push_back(&item);
  const auto kind = describeEnum(PlayerController::CarryObjType{}).valueOf(c.kind);
  ASSERT_TRUE(kind);
  // The item is put straight into listCarry, so the matching type has to be set by hand: the bin's
  // decision differs by kind. The assertion above stops the test if the name is not in the enum.
  player.carryType = static_cast<PlayerController::CarryObjType>(*kind);
  walkTo(bin.position());
  run(1.0);
  EXPECT_EQ(player.listCarry.empty(), c.thrown);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BinTest,
                         ::testing::Values(BinCase{"Wood", true}, BinCase{"Pizza", true},
                                           BinCase{"Person_Security", false}, BinCase{"Person_Virus", false},
                                           BinCase{"Person_Restaurant", false}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(PlayerControllerTest, theAreaPanelOpensAfterMoreThanOneAndAHalfSecondsForTheAreaOfTheSpot) {
  makePlayer();
  Block& cafe = makeArea("Cafe");
  Block& lobby = makeArea("Lobby");
  GameObject& cafeSpot = volume("UIUpgradeTrigger", {10, 0, 0}, &cafe.gameObject());
  GameObject& lobbySpot = volume("UIUpgradeTrigger", {-10, 0, 0}, &lobby.gameObject());
  frames(1);
  walkTo(lobbySpot.position());
  run(1.4);
  EXPECT_FALSE(hud->uiUpgradeManager->activeSelf()) << "not before the stay is over";
  // 1.4 s and 0.2 s make a stay of 1.6 s, just past the 1.5 s limit.
  run(0.2);
  ASSERT_TRUE(hud->uiUpgradeManager->activeSelf());
  EXPECT_EQ(areaPanel->block.get(), &lobby);

  hud->uiUpgradeManager->setActive(false);
  // The panel is closed first so that its next opening can be seen. Time left over from the
  // lobby's spot would open it within the first 1.0 s here; a fresh count needs the further 0.6 s.
  walkTo(cafeSpot.position());
  run(1.0);
  EXPECT_FALSE(hud->uiUpgradeManager->activeSelf()) << "a new spot needs a new stay";
  run(0.6);
  ASSERT_TRUE(hud->uiUpgradeManager->activeSelf());
  EXPECT_EQ(areaPanel->block.get(), &cafe);
}

TEST_F(PlayerControllerTest, theCharacterContentNeedsAWoodTemplate) {
  PlayerController& player = makePlayer();
  frames(1);
  std::vector<std::string> problems;
  player.checkContent(problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  world.destroy(*player.carryHolder->findChild("Wood"));
  // The step lets the destruction take effect before the content is checked again. The list was
  // asserted empty earlier, so the single entry expected below comes from the missing template.
  frames(1);
  player.checkContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("\"Wood\""), std::string::npos) << problems[0];
}

}  // namespace
}  // namespace tw
