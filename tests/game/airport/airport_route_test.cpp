// Where travellers go after each station of the airport: from a meal or first aid (a seat or a
// bed) to a free hotel room bed, else out; from a room out; to the lobby while the services are
// full.
#include <gtest/gtest.h>

#include "game/business/registry.h"
#include "tests/game/airport/airport_world.h"

namespace tw::airport_test {
namespace {

class AirportRouteTest : public AirportWorld {
 protected:
  AirportRouteTest() {
    room = &area("Room1");
    spawner->rooms = {room};
    roomBed = &bed(*room, "Bed1", Bed::BedType::Hotel, 6, 8);
    frames(1);
  }

  // The traveller the spawner sent on last: the newest customer.
  Customer* sentOn() const {
    Customer* newest = nullptr;
    for (Customer* c : customers())
      if (c->gameObject().activeSelf()) newest = c;
    return newest;
  }
  // The room bed free or taken, whoever took it before.
  void roomBedFree(bool free) {
    registry::remove(room->waitingBeds, roomBed);
    if (free) registry::append(room->waitingBeds, Ref<Bed>(roomBed));
  }

  Block* room = nullptr;
  Bed* roomBed = nullptr;
};

// A restaurant table and a first-aid bed (where staff carry the seated patients) send their
// traveller on alike.
TEST_F(AirportRouteTest, aFedOrTreatedTravellerTakesAFreeRoomBedElseLeaves) {
  Block& restaurant = area("Restaurant");
  spawner->restaurantBlock = &restaurant;
  Block& firstAid = area("FirstAid");
  spawner->firstAidBlock = &firstAid;
  Bed& table = bed(restaurant, "Table1", Bed::BedType::Restaurant, -6, 8);
  Bed& ward = bed(firstAid, "Bed1", Bed::BedType::Virus, -2, 8);
  frames(1);
  for (Bed* service : {&table, &ward}) {
    for (const bool roomFree : {true, false}) {
      SCOPED_TRACE(service->dataKey + (roomFree ? ": a room bed is free" : ": every room bed is taken"));
      roomBedFree(roomFree);
      service->LayPerson();
      service->CompleteMedicating();
      Customer* next = sentOn();
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(next->isLeaving(), !roomFree);
      EXPECT_EQ(next->currentNavTarget == roomBed->dataKey, roomFree);
      EXPECT_NE(next->customerType, CustomerType::HairCut);
      run(4.0);  // the service bed is free again
    }
  }
}

TEST_F(AirportRouteTest, aTravellerPatchedUpAtFirstAidTakesAFreeRoomBed) {
  Block& firstAid = area("FirstAid");
  SittingTrigger& s = seat(firstAid, "Seat1", -6, 2);
  frames(1);
  s.customerType = CustomerType::FirstAid;
  s.SitDown();
  s.ServiceCustomerRequest(nullptr);
  Customer* next = sentOn();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->currentNavTarget, roomBed->dataKey);
  EXPECT_FALSE(next->isLeaving());
}

TEST_F(AirportRouteTest, aTravellerWhoSleptLeavesThoughTheLobbyHasASeat) {
  Block& lobby = area("Lobby");
  spawner->checkinLobbyBlock = &lobby;
  seat(lobby, "Seat1", -6, 2);
  frames(1);
  roomBed->LayPerson();
  roomBed->CompleteMedicating();
  Customer* next = sentOn();
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->isLeaving());
}

// With every table and first-aid seat taken, a traveller waits in the lobby, so that a full
// lobby holds the check-ins back, and goes on when a seat frees; with the lobby full as well it
// waits where it stands and takes the next seat that frees.
TEST_F(AirportRouteTest, aTravellerTheServicesHaveNoPlaceForWaitsInTheLobbyForASeat) {
  Block& firstAid = area("FirstAid");
  spawner->firstAidBlock = &firstAid;
  SittingTrigger& aid1 = seat(firstAid, "Seat1", -6, 2);
  SittingTrigger& aid2 = seat(firstAid, "Seat2", -4, 2);
  Block& lobby = area("Lobby");
  spawner->checkinLobbyBlock = &lobby;
  SittingTrigger& lounge = seat(lobby, "Seat1", 6, 2);
  frames(1);
  registry::remove(firstAid.waitingChairs, &aid1);
  registry::remove(firstAid.waitingChairs, &aid2);

  Customer& c = customerAt(kSpawn);
  frames(1);
  c.GoToServicesArea();
  EXPECT_EQ(c.currentNavTarget, lounge.dataKey);
  ASSERT_TRUE(runUntil([&] { return lounge.isActive; }, 20));
  run(5.0);
  EXPECT_TRUE(lounge.isActive) << "still waiting while the services are full";
  registry::append(firstAid.waitingChairs, Ref<SittingTrigger>(&aid1));
  ASSERT_TRUE(runUntil([&] { return !registry::contains(firstAid.waitingChairs, &aid1); }, 1));
  Customer* next = sentOn();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->currentNavTarget, aid1.dataKey) << "from the lobby to the first-aid seat";

  ASSERT_TRUE(runUntil([&] { return !lounge.isActive; }, SittingTrigger::kFreeAfterLeaving + 1));
  registry::remove(lobby.waitingChairs, &lounge);
  Customer& standing = customerAt(kSpawn);
  frames(1);
  standing.GoToServicesArea();
  run(3.0);
  EXPECT_TRUE(standing.currentNavTarget.empty()) << "the lobby is full too";
  EXPECT_FALSE(standing.isLeaving());
  registry::append(firstAid.waitingChairs, Ref<SittingTrigger>(&aid2));
  run(1.0);
  EXPECT_EQ(standing.currentNavTarget, aid2.dataKey);
}

}  // namespace
}  // namespace tw::airport_test
