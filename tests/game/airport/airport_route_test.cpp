// Where travellers go after each station of the airport: from a meal or first aid to a free
// hotel room bed, else out; from a room out.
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
  void roomTaken() { registry::remove(room->waitingBeds, roomBed); }

  Block* room = nullptr;
  Bed* roomBed = nullptr;
};

TEST_F(AirportRouteTest, aFedTravellerTakesAFreeRoomBedElseLeaves) {
  Block& restaurant = area("Restaurant");
  spawner->restaurantBlock = &restaurant;
  Bed& table = bed(restaurant, "Table1", Bed::BedType::Restaurant, -6, 8);
  frames(1);
  for (const bool roomFree : {true, false}) {
    SCOPED_TRACE(roomFree ? "a room bed is free" : "every room bed is taken");
    if (!roomFree) roomTaken();
    table.LayPerson();
    table.CompleteMedicating();
    Customer* next = sentOn();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->isLeaving(), !roomFree);
    EXPECT_EQ(next->currentNavTarget == roomBed->dataKey, roomFree);
    run(4.0);  // the table is free again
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

}  // namespace
}  // namespace tw::airport_test
