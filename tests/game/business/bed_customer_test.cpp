// Customers and beds, walking for real: the officer sending its customer to a free hair-wash
// basin, a customer lying down only on its own free bed, a walking customer getting the request
// of its bed, the follow-up customer a completed bed sends on, and a lobby seat whose customer
// goes on once a basin is freed.
#include <gtest/gtest.h>

#include <algorithm>

#include "business_world.h"
#include "game/business/registry.h"

namespace tw::business_test {
namespace {

using BedType = Bed::BedType;
using RequestType = Bed::RequestType;

class BedCustomerTest : public BusinessWorld {
 protected:
  static bool headsFor(const Customer& c, glm::vec3 point) {
    return c.myAgent->enabled() && glm::distance(c.myAgent->destination(), point) < 0.3f;
  }
  static bool sentTo(const Customer& c, const Bed& b) {
    return c.currentNavTarget == b.dataKey && headsFor(c, b.GetAITarget()->position());
  }
  // The customers made since `before` was taken.
  std::vector<Customer*> newCustomers(const std::vector<Customer*>& before) const {
    std::vector<Customer*> made;
    for (Customer* c : customers())
      if (std::find(before.begin(), before.end(), c) == before.end()) made.push_back(c);
    return made;
  }
};

TEST_F(BedCustomerTest, theOfficerSendsItsCustomerToAFreeBasinWhereItLiesDown) {
  Block& counter = area("Counter");
  Block& lobby = area("Lobby");
  Block& washRoom = area("HairWash");
  spawner->ticketCounterBlock = &counter;
  spawner->checkinLobbyBlock = &lobby;
  spawner->hairWashBlock = &washRoom;
  Officer& o = officer(counter, "Desk1", 0);
  seats(lobby, 2, 12);
  Bed& basin = bed(washRoom, "Basin1", BedType::HairWash, 6, 8);
  frames(1);
  registry::remove(counter.waitingOfficers, &o);
  Customer& c = customerAt(kSpawn);
  Ref<Customer> walker(&c);
  c.Checkin(o);
  ASSERT_TRUE(runUntil([&] { return c.currentNavTarget == basin.dataKey; }, 15)) << "after the check-in";
  EXPECT_TRUE(sentTo(c, basin));
  EXPECT_TRUE(washRoom.waitingBeds.empty()) << "taken as it is chosen";
  EXPECT_TRUE(lobby.usedChairs.empty());

  ASSERT_TRUE(runUntil([&] { return basin.isFull; }, 15));
  EXPECT_FALSE(c.gameObject().activeSelf()) << "handed over";
  EXPECT_EQ(shownChildren(*basin.patientsRoot), 1);
  EXPECT_EQ(basin.requestType, RequestType::None) << "the player's mini-game serves a basin";
  EXPECT_EQ(shownChildren(*basin.sickTypeRoot), 0);
  EXPECT_TRUE(progressShown(basin));
  EXPECT_EQ(basin.progressText->text, "0%");
  EXPECT_EQ(washRoom.medicatingBeds.size(), 1u);
  run(3.1);
  EXPECT_FALSE(walker) << "removed 3 s after lying down";
}

// An unlocked room shakes in: for half a second its beds are not where they come to rest. A
// customer sent to one then still reaches it and lies down, instead of stopping where the bed
// was seen first and waiting there for good.
TEST_F(BedCustomerTest, aCustomerSentToABedWhileItsRoomShakesInLiesDownWhereTheBedComesToRest) {
  Block& washRoom = area("HairWash");
  spawner->hairWashBlock = &washRoom;
  Bed& basin = bed(washRoom, "Basin1", BedType::HairWash, 6, 8);
  frames(1);
  const glm::vec3 rest = basin.GetAITarget()->position();
  washRoom.gameObject().setLocalScale({1.4f, 1, 0.6f});  // mid-shake
  Customer& c = customerAt(kSpawn);
  c.GoToHairWashRoom();
  ASSERT_TRUE(headsFor(c, basin.GetAITarget()->position()));
  ASSERT_GT(glm::distance(basin.GetAITarget()->position(), rest), 2.0f) << "the shaken point is elsewhere";
  run(0.2);
  washRoom.gameObject().setLocalScale({1, 1, 1});
  ASSERT_TRUE(runUntil([&] { return basin.isFull; }, 20)) << "the customer reaches the bed at rest";
  EXPECT_FALSE(c.gameObject().activeSelf());
}

TEST_F(BedCustomerTest, aCustomerLiesDownOnlyOnItsOwnBedAndNotOnATakenOne) {
  Block& restaurant = area("Restaurant");
  spawner->restaurantBlock = &restaurant;
  // Table2 lies behind Table1 on the way in.
  Bed& near = bed(restaurant, "Table1", BedType::Restaurant, 0, 2);
  Bed& far = bed(restaurant, "Table2", BedType::Restaurant, 0, 8);
  frames(1);
  restaurant.waitingBeds = {Ref<Bed>(&far)};
  Customer& toFar = customerAt(kSpawn);
  toFar.GoToRestaurant();
  ASSERT_TRUE(sentTo(toFar, far));
  ASSERT_TRUE(runUntil([&] { return far.isFull; }, 20));
  EXPECT_FALSE(near.isFull) << "walked on through the other table's volume";

  // Sent to Table1, which someone else has taken meanwhile: it keeps standing there.
  restaurant.waitingBeds = {Ref<Bed>(&near)};
  Customer& late = customerAt(kSpawn);
  late.GoToRestaurant();
  ASSERT_TRUE(sentTo(late, near));
  near.LayPerson();
  const RequestType request = near.requestType;
  ASSERT_TRUE(runUntil([&] { return !late.myAgent->hasPath(); }, 15));
  run(1);
  EXPECT_TRUE(late.gameObject().activeSelf()) << "not handed over";
  EXPECT_EQ(shownChildren(*near.patientsRoot), 1);
  EXPECT_EQ(near.requestType, request);
}

// A walking customer used to leave its bed without a request: no staff ever served it, and the
// bed stayed taken for good.
TEST_F(BedCustomerTest, aCustomerWalkingToATableGetsItsRequestAndTheTableShowsIt) {
  Block& restaurant = area("Restaurant");
  spawner->restaurantBlock = &restaurant;
  Bed& table = bed(restaurant, "Table1", BedType::Restaurant, 0, 6);
  frames(1);
  Customer& c = customerAt(kSpawn);
  c.GoToRestaurant();
  ASSERT_TRUE(runUntil([&] { return table.isFull; }, 20));
  ASSERT_TRUE(table.requestType == RequestType::Pizza || table.requestType == RequestType::Sushi ||
              table.requestType == RequestType::Beef);
  const std::string icon =
      describeEnum(table.requestType).nameOf(static_cast<int>(table.requestType)).value_or("");
  EXPECT_TRUE(table.sickTypeRoot->findChild(icon)->activeSelf());
  EXPECT_EQ(shownChildren(*table.sickTypeRoot), 1);
  EXPECT_TRUE(progressShown(table));
  EXPECT_EQ(restaurant.medicatingBeds.size(), 1u);
  EXPECT_FALSE(table.isMedicating) << "it waits for its dish";
}

TEST_F(BedCustomerTest, aHotelGuestWalkingToItsRoomSleepsSixSecondsOnItsOwn) {
  PlayerController& p = player();
  Block& room = area("Room1");
  room.starCount = 3;
  spawner->rooms = {&room};
  Bed& b = bed(room, "Bed1", BedType::Hotel, 0, 6);
  Clean& station = cleanStation(room, b, 4, 6);
  frames(1);
  Customer& c = customerAt(kSpawn);
  c.GoToRoom();
  EXPECT_EQ(c.customerType, CustomerType::Bedroom);
  ASSERT_TRUE(runUntil([&] { return b.isFull; }, 20));
  EXPECT_EQ(b.requestType, RequestType::Sleep);
  EXPECT_TRUE(b.sickTypeRoot->findChild("Sleep")->activeSelf());
  EXPECT_TRUE(b.isMedicating);
  EXPECT_FALSE(b.isPlayerMedicating);
  const double from = world.time().time;
  ASSERT_TRUE(runUntil([&] { return b.isMedicated; }, 8));
  EXPECT_NEAR(world.time().time - from, 6.0, 2 * kFrame);
  run(1);
  EXPECT_EQ(p.cashAmount, 12) << "4 for each of the room's 3 stars";
  EXPECT_TRUE(station.gameObject().activeSelf()) << "the cleaning station shows the room needs it";
  EXPECT_TRUE(registry::contains(spawner->roomsWaitingToClean, &b));
  EXPECT_TRUE(room.waitingBeds.empty()) << "not free until cleaned";
  EXPECT_TRUE(spawner->GetWaitingBedsOfRooms().empty());
}

// --- The customer a completed bed sends on ----------------------------------------------------

struct FollowUpCase {
  const char* name;
  BedType type;
  bool freeHairCutChair;  // the hair-cut room has a free chair
  bool lobby;             // the level has a lobby with a free seat
  enum { Exit, HairCutChair, LobbySeat } goesTo;
};
void PrintTo(const FollowUpCase& c, std::ostream* os) { *os << c.name; }

class FollowUp : public BedCustomerTest, public ::testing::WithParamInterface<FollowUpCase> {};

TEST_P(FollowUp, aCompletedBedSendsAFreshCustomerOnFromItsExitPoint) {
  const FollowUpCase c = GetParam();
  Block& cutRoom = area("HairCut");
  spawner->hairCutBlock = &cutRoom;
  Bed& chair = bed(cutRoom, "Chair1", BedType::HairCut, -6, 8);
  Block* lobby = nullptr;
  if (c.lobby) {
    lobby = &area("Lobby");
    spawner->checkinLobbyBlock = lobby;
    seat(*lobby, "Seat1", 6, 12);
  }
  Bed* served = &chair;
  if (c.type != BedType::HairCut) served = &bed(area("Room"), "Bed1", c.type, 0, 6);
  frames(1);
  if (!c.freeHairCutChair) cutRoom.waitingBeds.clear();
  served->LayPerson();
  spawner->spawnCount = 1;

  const std::vector<Customer*> before = customers();
  served->CompleteMedicating();
  const std::vector<Customer*> made = newCustomers(before);
  ASSERT_EQ(made.size(), 1u);
  Customer& next = *made[0];
  EXPECT_LT(glm::distance(next.gameObject().position(), served->outTarget->position()), 1e-3f);
  EXPECT_EQ(next.gameObject().rotation(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(next.status, -1);
  EXPECT_TRUE(next.gameObject().activeSelf());
  switch (c.goesTo) {
    case FollowUpCase::Exit:
      EXPECT_TRUE(next.isLeaving());
      EXPECT_TRUE(headsFor(next, kExit));
      EXPECT_EQ(spawner->spawnCount, 0);
      break;
    case FollowUpCase::HairCutChair:
      EXPECT_TRUE(sentTo(next, chair));
      EXPECT_EQ(next.customerType, CustomerType::None);
      break;
    case FollowUpCase::LobbySeat:
      EXPECT_EQ(next.customerType, CustomerType::HairCut);
      EXPECT_EQ(next.currentNavTarget, lobby->gameObject().name() + " Wing Seat1");
      ASSERT_TRUE(runUntil([&] { return !lobby->usedChairs.empty(); }, 20));
      EXPECT_EQ(lobby->usedChairs[0]->customerType, CustomerType::HairCut)
          << "it waits for the hair-cut room";
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Beds, FollowUp,
    ::testing::Values(
        FollowUpCase{"hair-cut chair", BedType::HairCut, true, true, FollowUpCase::Exit},
        FollowUpCase{"basin, a free chair", BedType::HairWash, true, true, FollowUpCase::HairCutChair},
        FollowUpCase{"basin, no free chair", BedType::HairWash, false, true, FollowUpCase::LobbySeat},
        FollowUpCase{"table, a free chair", BedType::Restaurant, true, false, FollowUpCase::HairCutChair},
        FollowUpCase{"hotel bed, no free chair", BedType::Hotel, false, true, FollowUpCase::LobbySeat},
        // Neither a free chair nor a lobby: the lobby route finds no area and checks out.
        FollowUpCase{"table, nowhere to go", BedType::Restaurant, false, false, FollowUpCase::Exit}));

TEST_F(BedCustomerTest, aLobbySeatSendsItsCustomerOnAsSoonAsABasinIsFreed) {
  Block& lobby = area("Lobby");
  Block& washRoom = area("HairWash");
  spawner->checkinLobbyBlock = &lobby;
  spawner->hairWashBlock = &washRoom;
  SittingTrigger& s = seat(lobby, "Seat1", 6, 12);
  Bed& basin = bed(washRoom, "Basin1", BedType::HairWash, -6, 8);
  frames(1);
  basin.LayPerson();
  s.customerType = CustomerType::None;
  s.SitDown();
  run(3);
  EXPECT_TRUE(s.person->activeSelf()) << "no free basin yet";
  EXPECT_TRUE(s.isActive);

  basin.CompleteMedicating();
  // The basin's own customer goes to the lobby (no hair-cut room); the seated one takes the basin.
  std::vector<Customer*> before = customers();
  ASSERT_TRUE(runUntil([&] { return !s.person->activeSelf(); }, 0.25 + 2 * kFrame));
  const std::vector<Customer*> made = newCustomers(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(sentTo(*made[0], basin));
  EXPECT_TRUE(washRoom.waitingBeds.empty());
  ASSERT_TRUE(runUntil([&] { return basin.isFull; }, 20));
}

}  // namespace
}  // namespace tw::business_test
