// A customer on a hair-wash basin or hair-cut chair whose service has not begun within the bed's
// patience leaves unpaid by an exit and frees the bed, so that a player who has spent the last
// of the cash while every basin and chair waits earns again: the lobby moves up, the desk checks
// the next customers in and pays. Other beds, a patience of 0 and a begun service are left alone.
#include <gtest/gtest.h>

#include <algorithm>

#include "business_world.h"
#include "game/business/hair_spot.h"
#include "game/business/hair_washing.h"
#include "game/business/registry.h"
#include "game/business/shampoo_shop.h"

namespace tw::business_test {
namespace {

using BedType = Bed::BedType;

class BedPatienceTest : public BusinessWorld {
 protected:
  Bed& startedBed(BedType type, float patience = Bed::kDefaultPatience) {
    Block& room = area("Room");
    Bed& b = bed(room, "Bed1", type, 0, 6, [&](Bed& configured) { configured.patience = patience; });
    frames(1);
    return b;
  }
  // The customer walking away from `b`'s follow-up point to an exit, if one is.
  Customer* leaverOf(const Bed& b) const {
    for (Customer* c : customers())
      if (c->isLeaving() && glm::distance(c->myAgent->destination(), kExit) < 0.3f &&
          glm::distance(c->gameObject().position(), b.outTarget->position()) < 2.0f)
        return c;
    return nullptr;
  }
};

TEST_F(BedPatienceTest, aHairCustomerWaitsThePatienceInGameTimeAtAnyFrameRateThenLeavesUnpaid) {
  struct Case {
    BedType type;
    double fps;
  };
  const Case cases[] = {
      {BedType::HairWash, 30}, {BedType::HairWash, 60}, {BedType::HairCut, 30}, {BedType::HairCut, 60}};
  PlayerController& p = player();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.type) << " at " << c.fps << " fps");
    const double dt = 1.0 / c.fps;
    Bed& b = startedBed(c.type, 20);
    p.cashAmount = 0;
    b.LayPerson();
    run(20 - 2 * dt, dt);
    EXPECT_TRUE(b.isFull) << "waits the whole patience";
    EXPECT_EQ(leaverOf(b), nullptr);
    run(2 * dt, dt);
    frames(1, dt);
    ASSERT_FALSE(b.isFull) << "got up within a frame of the patience running out";
    EXPECT_EQ(shownChildren(*b.patientsRoot), 0);
    EXPECT_FALSE(progressShown(b));
    EXPECT_TRUE(registry::contains(b.block->waitingBeds, &b)) << "free for the next customer";
    EXPECT_FALSE(registry::contains(b.block->medicatingBeds, &b));
    Customer* leaver = leaverOf(b);
    ASSERT_NE(leaver, nullptr) << "walks to the exit from the follow-up point";
    EXPECT_EQ(shownChildren(*leaver->hairRoot), 0) << "unserved, it keeps the hair it came with";
    EXPECT_EQ(static_cast<int>(customers().size()), 1) << "nobody is sent on to another room or the lobby";
    run(1, dt);
    EXPECT_EQ(p.cashAmount, 0) << "nothing is paid";
    world.destroy(b.block->gameObject());
    world.destroy(leaver->gameObject());
    frames(1, dt);
  }
}

TEST_F(BedPatienceTest, otherBedsAPatienceOfZeroAndABegunServiceKeepTheirCustomer) {
  struct Case {
    const char* name;
    BedType type;
    float patience;
    bool startService;
  };
  const Case cases[] = {
      {"dental chair", BedType::Dental, 5, false},
      {"restaurant table", BedType::Restaurant, 5, false},
      {"basin waiting for ever", BedType::HairWash, 0, false},
      {"basin whose service was paused part-way", BedType::HairWash, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bed& b = startedBed(c.type, c.patience);
    b.LayPerson();
    if (c.startService) {
      b.StartMedicate(nullptr);
      run(1);
      b.StopMedicate();
    }
    run(10);
    EXPECT_TRUE(b.isFull);
    EXPECT_EQ(leaverOf(b), nullptr);
    world.destroy(b.block->gameObject());
    frames(1);
  }
}

TEST_F(BedPatienceTest, aPatienceStartsAfreshForEachCustomerAndEndsWithItsService) {
  Bed& b = startedBed(BedType::HairWash, 10);
  b.LayPerson();
  run(6);
  b.CompleteMedicating();
  run(Bed::kResetDelay + 0.1);
  b.LayPerson();
  run(8);
  EXPECT_TRUE(b.isFull) << "the first customer's patience does not count for the second";
  run(2.1);
  EXPECT_FALSE(b.isFull);
}

TEST_F(BedPatienceTest, aNegativePatienceIsReportedAndZeroIsAccepted) {
  struct Case {
    float patience;
    bool reported;
  };
  for (const Case& c : {Case{-1, true}, Case{0, false}, Case{90, false}}) {
    SCOPED_TRACE(c.patience);
    Bed& b = startedBed(BedType::HairCut, c.patience);
    std::vector<std::string> problems;
    b.checkContent(problems);
    const bool reported = std::any_of(problems.begin(), problems.end(), [](const std::string& p) {
      return p.find("Bed.patience must not be negative") != std::string::npos;
    });
    EXPECT_EQ(reported, c.reported);
    world.destroy(b.block->gameObject());
    frames(1);
  }
}

// The lock-out itself: no cash, a customer waiting on the basin and on the chair, the lobby too
// full for the desk to check anyone in. The patience frees both beds, the lobby's customer takes
// the basin, the desk checks customers in again and its pay opens the player's spot.
TEST_F(BedPatienceTest, aPlayerWithoutCashAndEveryBedWaitingEarnsAgainOnceThePatienceRunsOut) {
  Block& counter = area("Counter");
  Block& lobby = area("Lobby");
  Block& washRoom = area("HairWash");
  Block& cutRoom = area("HairCut");
  spawner->ticketCounterBlock = &counter;
  spawner->checkinLobbyBlock = &lobby;
  spawner->hairWashBlock = &washRoom;
  spawner->hairCutBlock = &cutRoom;
  officer(counter, "Desk1", 0);
  std::vector<SittingTrigger*> lobbySeats =
      seats(lobby, static_cast<int>(SpawnManager::kMinFreeLobbySeats) + 1, 12);
  Bed& basin = bed(washRoom, "Basin1", BedType::HairWash, 8, 6);
  Bed& chair = bed(cutRoom, "Chair1", BedType::HairCut, -12, 6);
  GameObject& station = world.createObject("WashStation");
  station.setActive(false);
  station.addComponent<HairWashing>();
  GameObject& shampoo = world.createObject("ShampooShop");
  shampoo.setActive(false);
  shampoo.addComponent<ShampooShop>();
  auto& spot = world.createObject("Spot").addComponent<HairSpot>();
  spot.hairTrigger = &world.createObject(std::string(HairSpot::kHairTrigger), &spot.gameObject());
  spot.station = &station;
  spot.shop = &shampoo;
  spot.bed = &basin;
  PlayerController& p = player();
  frames(1);
  p.cashAmount = 0;
  basin.LayPerson();
  chair.LayPerson();
  for (int i = 0; i < 2; ++i) {
    lobbySeats[static_cast<std::size_t>(i)]->customerType = CustomerType::None;
    lobbySeats[static_cast<std::size_t>(i)]->SitDown();
  }
  const double patience = Bed::kDefaultPatience;

  run(patience - 1);
  EXPECT_EQ(spawner->spawnCount, 0) << "the lobby is too full to check anyone in";
  EXPECT_EQ(p.cashAmount, 0);
  EXPECT_FALSE(spot.Open(p)) << "a spot the player cannot pay for stays shut";
  EXPECT_TRUE(basin.isFull);
  EXPECT_TRUE(chair.isFull);

  run(1.1);
  EXPECT_FALSE(chair.isFull);
  EXPECT_TRUE(registry::contains(cutRoom.waitingBeds, &chair));
  EXPECT_NE(leaverOf(basin), nullptr);
  EXPECT_NE(leaverOf(chair), nullptr);
  EXPECT_EQ(p.cashAmount, 0) << "a customer sent away pays nothing";

  ASSERT_TRUE(runUntil([&] { return p.cashAmount >= 5; }, 60)) << "the desk checks customers in again";
  ASSERT_TRUE(runUntil([&] { return basin.isFull; }, 30));
  EXPECT_TRUE(spot.Open(p)) << "the check-in's pay buys the first shampoo";
  EXPECT_TRUE(shampoo.activeSelf());
}

}  // namespace
}  // namespace tw::business_test
