// The business player in the mining room: buying the stations in steps, buying and carrying
// servers into a rack, collecting coins into the saved balance, and carrying documents from the
// producing desk to the officer and its bundles back as cash.
#include "game/mining/mining_stations.h"

#include <gtest/gtest.h>

#include "game/business/coin_balances.h"
#include "tests/game/mining/mining_world.h"

namespace tw {
namespace {

// Steps a simulated business player through a small mining room and checks money, carried goods
// and station state. The MiningWorld helpers build the stations. The player walks into a trigger
// volume, time is stepped by hand, and the results are read from the player, the station and the
// saved prefs. The helpers centre the triggers at (-2, 1, 0) from the station, and standAt uses
// the same offset, so the two must change together. Starting cash has to be saved before makeMiner
// creates the player.
class MiningStationsTest : public ::testing::Test, public testing::MiningWorld {
 protected:
  // Stands in the middle of the station's volume, 2 m west of it.
  void standAt(const Component& station) { walkTo(station.gameObject().position() + glm::vec3(-2, 1, 0)); }
  // The stations in these tests stand at z = -6 or higher, so this point is at least 14 m clear of
  // their triggers.
  void leave() { walkTo({0, 0, -20}); }
};

TEST_F(MiningStationsTest, aLockedRackIsPaidForInStepsAfterAStayAndThenBought) {
  world.prefs().setInt("TotalCash", 35);
  PlayerController& player = makeMiner();
  ServerRack& rack = makeRack("Rack1", 2, {5, 0, 0}, true);
  frames(1);
  standAt(rack);
  run(1.5);
  EXPECT_EQ(rack.unlockPrice, 50) << "nothing is paid before the stay is over";
  // After 2.5 s in the volume the whole 35 has gone into the price: 50 - 35 = 15 is left. The rack
  // stays locked, and the rest is saved under area, name and "_remainPrice".
  run(1.0);
  EXPECT_EQ(player.cashAmount, 0);
  EXPECT_EQ(rack.unlockPrice, 15);
  EXPECT_FALSE(rack.IsUnlocked());
  EXPECT_EQ(world.prefs().getInt("Mining Rack1_remainPrice"), 15);
  // The player has not moved, so fresh cash continues the payment. Only the remaining 15 is taken:
  // 100 - 15 = 85.
  player.cashAmount = 100;
  run(2.0);
  EXPECT_EQ(player.cashAmount, 85);
  EXPECT_TRUE(rack.IsUnlocked());
  EXPECT_FALSE(rack.holder->activeSelf());
  EXPECT_TRUE(rack.rack->activeSelf());
}

TEST_F(MiningStationsTest, serversAreBoughtAtTheirPriceCarriedAndInstalledUntilTheRackIsFull) {
  world.prefs().setInt("TotalCash", 1000);
  PlayerController& player = makeMiner();
  player.maxObject = 3;
  Manufacture& m = makeManufacture({5, 0, -6}, 20);
  ServerRack& first = makeRack("Rack1", 2, {5, 0, 0});
  ServerRack& second = makeRack("Rack2", 2, {5, 0, 6});
  frames(1);
  standAt(m);
  // The two racks have four free slots, so the carry limit of 3 is what stops the buying: 1000 - 3
  // * 20 = 940.
  run(10);
  EXPECT_EQ(player.listCarry.size(), 3u) << "up to what the player carries";
  EXPECT_EQ(player.cashAmount, 940);
  EXPECT_EQ(player.carryType, PlayerController::CarryObjType::Server);
  standAt(first);
  run(1);
  EXPECT_EQ(first.activedCount, 2);
  EXPECT_EQ(shownSlots(first), 2);
  EXPECT_EQ(player.listCarry.size(), 1u) << "a full rack takes no more";
  standAt(second);
  run(1);
  EXPECT_EQ(second.activedCount, 1);
  EXPECT_TRUE(player.listCarry.empty());
  // The first two racks' deliveries leave isDeliverObjects to be cleared by walking out of the
  // volume.
  leave();
  run(0.5);
  EXPECT_FALSE(player.isDeliverObjects);
  // Three of the four slots are filled now. Although the player could carry three, only one more
  // server is sold: 940 - 20 = 920.
  standAt(m);
  run(5);
  EXPECT_EQ(player.listCarry.size(), 1u) << "one slot is left for one server";
  EXPECT_EQ(player.cashAmount, 920);
}

TEST_F(MiningStationsTest, noServerIsSoldWithoutTheCashOrASlotToPutItIn) {
  struct Case {
    const char* what;
    int cash;
    bool rackBought;
    int running;  // servers already in the rack's two slots
  };
  // Each row breaks one condition and keeps the others: 19 is one short of the price of 20, the
  // rack is still locked, or both slots are running.
  for (const Case& c : {Case{"too little cash", 19, true, 0}, Case{"no rack bought", 100, false, 0},
                        Case{"every slot taken", 100, true, 2}}) {
    // A new room for each row keeps the cash, the rack and the carried servers of one case out of
    // the next.
    MiningWorld room;
    room.world.prefs().setInt("TotalCash", c.cash);
    PlayerController& player = room.makeMiner();
    Manufacture& m = room.makeManufacture({5, 0, -6}, 20);
    ServerRack& rack = room.makeRack("Rack1", 2, {5, 0, 0}, !c.rackBought);
    room.frames(1);
    for (int i = 0; i < c.running; ++i) rack.AddToLast();
    room.walkTo(m.gameObject().position() + glm::vec3(-2, 1, 0));
    room.run(5);
    EXPECT_TRUE(player.listCarry.empty()) << c.what;
    // The finished server is still on the output, so the sale was not refused for lack of stock.
    EXPECT_EQ(m.serverList.size(), 1u) << c.what;
    EXPECT_EQ(player.cashAmount, c.cash) << c.what;
  }
}

TEST_F(MiningStationsTest, coinsAtTheRackGoIntoTheSavedCoinBalance) {
  PlayerController& player = makeMiner();
  ServerRack& rack = makeRack("Rack1", 2, {5, 0, 0});
  rack.coinValue = 0.00005;
  frames(1);
  rack.AddToLast();
  // One coin falls every 1.5 s, so 7.6 s gives five, the fifth at 7.5 s.
  run(7.6);
  ASSERT_EQ(rack.coinList.size(), 5u);
  standAt(rack);
  run(1);
  EXPECT_TRUE(rack.coinList.empty());
  // 5 * 0.00005 = 0.00025, which is 250 millionths. Comparing whole micros avoids an exact
  // floating-point comparison.
  EXPECT_EQ(coin::toMicros(player.btcAmount), 250);
  EXPECT_EQ(world.prefs().getInt(coin::kFreeKey), 250);
}

TEST_F(MiningStationsTest, documentsGoFromTheProducerToTheOfficerAndComeBackAsCash) {
  PlayerController& player = makeMiner();
  player.maxObject = 3;
  DocumentSpawn& producer = makeDesk("Producer", {-5, 0, -6}, true);
  DocumentSpawn& officer = makeDesk("Officer", {-5, 0, 0}, false);
  officer.cashValue = 10;
  run(5);
  ASSERT_GE(producer.documentList.size(), 6u);
  standAt(producer);
  run(1);
  EXPECT_EQ(player.listCarry.size(), 3u);
  EXPECT_EQ(player.carryType, PlayerController::CarryObjType::Document);
  standAt(officer);
  run(1);
  EXPECT_TRUE(player.listCarry.empty());
  // A delivered document is either still waiting or already turned into a bundle, so only the sum
  // of both lists is sure to be 3.
  EXPECT_EQ(officer.documentList.size() + officer.cashList.size(), 3u);
  run(8);
  EXPECT_TRUE(officer.documentList.empty());
  EXPECT_TRUE(officer.cashList.empty()) << "bundles are collected while the player stays";
  // The total is read after a further 2 s with the bundles gone from the desk: three of them at 10
  // each make 30.
  run(2);
  EXPECT_EQ(player.cashAmount, 30);
}

TEST_F(MiningStationsTest, serversAndDocumentsAreNeverCarriedTogether) {
  world.prefs().setInt("TotalCash", 100);
  PlayerController& player = makeMiner();
  player.maxObject = 5;
  DocumentSpawn& producer = makeDesk("Producer", {-5, 0, -6}, true);
  Manufacture& m = makeManufacture({5, 0, -6}, 20);
  run(3);
  standAt(producer);
  run(0.5);
  ASSERT_FALSE(player.listCarry.empty());
  // How many documents are picked up in half a second does not matter here, so the count is noted
  // and only has to stay the same.
  const std::size_t documents = player.listCarry.size();
  leave();
  run(0.1);
  standAt(m);
  run(3);
  EXPECT_EQ(player.listCarry.size(), documents);
  EXPECT_EQ(player.cashAmount, 100);
}

}  // namespace
}  // namespace tw
