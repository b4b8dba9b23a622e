// Racks and their servers: mining only while servers run, the coin limit per server, the saved
// count after a restart, a full rack, and a server wearing out after 61 s.
#include "game/mining/server_rack.h"

#include <gtest/gtest.h>

#include "tests/game/mining/mining_world.h"

namespace tw {
namespace {

// Drives racks directly, without a player: AddToLast stands in for installing a server, and
// stepped time brings coins and wear. A rack's server count shows in activedCount, in the active
// slot objects and in the saved pref, and the tests check that these agree. Coins follow the
// rack's own timer and outlive the servers that earned them. Saved values must be written before
// makeRack, since a rack takes them over as it starts.
class ServerRackTest : public ::testing::Test, public testing::MiningWorld {};

TEST_F(ServerRackTest, aRackWithoutServersMinesNothingAndHasNoCoinToGive) {
  ServerRack& rack = makeRack("Rack1", 6, {5, 0, 0});
  // Ten seconds would cover six coin intervals if a server were running.
  run(10);
  EXPECT_TRUE(rack.coinList.empty());
  EXPECT_EQ(rack.GetLastCoin(), nullptr);
}

TEST_F(ServerRackTest, aSavedCountAboveTheSlotsRunsAsManyAsThereAreSlots) {
  // Eight saved servers on six slots come back as six, and the label, attached before the first
  // frame, reads "6/6".
  world.prefs().setInt("Mining Rack1_activedCount", 8);
  ServerRack& rack = makeRack("Rack1", 6, {5, 0, 0});
  rack.serverNumText = &world.createObject("Count", &rack.gameObject()).addComponent<WorldLabel>();
  frames(2);
  EXPECT_EQ(rack.activedCount, 6);
  EXPECT_EQ(shownSlots(rack), 6);
  EXPECT_EQ(rack.serverNumText->text, "6/6");
  EXPECT_TRUE(rack.IsFull());
}

TEST_F(ServerRackTest, installingFillsTheFirstEmptySlotAndAFullRackTakesNoMore) {
  ServerRack& rack = makeRack("Rack1", 3, {5, 0, 0});
  frames(1);
  const glm::vec3 first = rack.server->child(0)->position();
  const glm::vec3 second = rack.server->child(1)->position();
  EXPECT_EQ(rack.GetLastPosition(), first);
  rack.AddToLast();
  EXPECT_EQ(rack.GetLastPosition(), second);
  rack.AddToLast();
  rack.AddToLast();
  EXPECT_TRUE(rack.IsFull());
  EXPECT_EQ(rack.GetLastPosition(), first) << "a full rack points at its first slot";
  // The fourth call on three slots must change nothing: the count, the visible slots and the saved
  // value all stay at 3.
  rack.AddToLast();
  EXPECT_EQ(rack.activedCount, 3);
  EXPECT_EQ(shownSlots(rack), 3);
  EXPECT_EQ(world.prefs().getInt("Mining Rack1_activedCount"), 3);
}

TEST_F(ServerRackTest, oneCoinEveryOneAndAHalfSecondsUpToFiftyPerServer) {
  ServerRack& rack = makeRack("Rack1", 6, {5, 0, 0});
  frames(1);
  rack.AddToLast();
  // The checks sit on both sides of the 1.5 s mark, at 1.45 s and 1.55 s.
  run(1.45);
  EXPECT_EQ(rack.coinList.size(), 0u);
  run(0.1);
  EXPECT_EQ(rack.coinList.size(), 1u);
  // The total is now 6.05 s, just past the fourth interval at 6.0 s.
  run(4.5);
  EXPECT_EQ(rack.coinList.size(), 4u) << "the rate does not grow with the servers";
  // Two columns side by side, a step up every second coin.
  const glm::vec3 base = rack.coinPrefab->localPosition();
  // Even indexes go to one side and odd ones to the other, 0.32 from the template. Index 2 starts
  // the second layer, 0.085 higher.
  EXPECT_NEAR(rack.coinList[0]->localPosition().z - base.z, -0.32f, 1e-5f);
  EXPECT_NEAR(rack.coinList[1]->localPosition().z - base.z, 0.32f, 1e-5f);
  EXPECT_NEAR(rack.coinList[2]->localPosition().y - base.y, 0.085f, 1e-5f);
  rack.maxCoinPerServer = 5;
  // Fifteen seconds would bring ten more coins on top of the four, but one server with a limit of
  // 5 stops the pile at five.
  run(15);
  EXPECT_EQ(rack.coinList.size(), 5u);
}

TEST_F(ServerRackTest, aServerSwitchesOffAfterSixtyOneSecondsAndFreesItsSlot) {
  ServerRack& rack = makeRack("Rack1", 2, {5, 0, 0});
  frames(1);
  rack.AddToLast();
  GameObject& slot = *rack.server->child(0);
  // The two runs end at 60.9 s and 61.1 s, so the switch-off has to fall between them.
  run(60.9);
  EXPECT_TRUE(slot.activeSelf());
  EXPECT_EQ(rack.activedCount, 1);
  run(0.2);
  EXPECT_FALSE(slot.activeSelf());
  EXPECT_EQ(rack.activedCount, 0);
  EXPECT_EQ(world.prefs().getInt("Mining Rack1_activedCount"), 0);
  const std::size_t coins = rack.coinList.size();
  // 61 s / 1.5 s = 40.67, so 40 full intervals passed before the server stopped.
  EXPECT_EQ(coins, 40u);
  run(5);
  EXPECT_EQ(rack.coinList.size(), coins) << "coins stay, none are added";
  EXPECT_EQ(rack.GetLastPosition(), slot.position()) << "the freed slot is the next one filled";
}

TEST_F(ServerRackTest, eachServerBlinksOnItsOwnLight) {
  ServerRack& rack = makeRack("Rack1", 2, {5, 0, 0});
  frames(1);
  rack.AddToLast();
  rack.AddToLast();
  auto light = [&](int i) {
    return rack.server->child(static_cast<std::size_t>(i))->findChild("light")->getComponent<MeshRenderer>();
  };
  bool differed = false;
  bool greyed = false;
  // The flags latch, because the lights need to differ, or be grey, in just one of the 600 frames.
  for (int i = 0; i < 600; ++i) {
    frames(1);
    differed = differed || !(light(0)->color == light(1)->color);
    greyed = greyed || light(0)->color == Server::kGrey;
  }
  EXPECT_TRUE(greyed);
  EXPECT_TRUE(differed) << "the two lights start at random times";
  EXPECT_TRUE(light(0)->material.empty()) << "no shared material is touched";
}

TEST_F(ServerRackTest, aLockedRackShowsItsSavedPrice) {
  // The saved remainder of 30 replaces the 50 that makeRack sets.
  world.prefs().setInt("Mining Rack1_remainPrice", 30);
  ServerRack& rack = makeRack("Rack1", 2, {5, 0, 0}, true);
  // The label is attached while the rack is inactive and before its first frame, so the rack comes
  // up with it in place.
  rack.gameObject().setActive(false);
  rack.unlockText = &world.createObject("Price", rack.holder.get()).addComponent<WorldLabel>();
  rack.gameObject().setActive(true);
  frames(1);
  EXPECT_EQ(rack.unlockPrice, 30);
  EXPECT_EQ(rack.unlockText->text, "$30");
  EXPECT_TRUE(rack.holder->activeSelf());
  EXPECT_FALSE(rack.rack->activeSelf());
}

}  // namespace
}  // namespace tw
