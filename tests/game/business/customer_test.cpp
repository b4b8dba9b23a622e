// Business customers, walking for real: the start, the routes to free stations (and what they do
// when no station is free or the level lacks the area), arrivals that only the station walked to
// accepts, the hand-over to a seat, checkout and removal at the exit.
#include "game/business/customer.h"

#include <gtest/gtest.h>

#include <set>

#include "business_world.h"
#include "engine/tween/tweens.h"

namespace tw::business_test {
namespace {

// Shared setups for the lobby tests. The lobby stays null until lobbyWithOneSeat or the test
// itself creates it, so a test that reads it must do one of these first. A second fixture derives
// from this class to run the routes without any area.
class CustomerTest : public BusinessWorld {
 protected:
  static int shownChildren(const GameObject& holder) {
    int n = 0;
    for (std::size_t i = 0; i < holder.childCount(); ++i) n += holder.child(i)->activeSelf() ? 1 : 0;
    return n;
  }
  // The enabled check comes first because a station switches off the agent of a customer it has
  // stopped, and an old destination must not count as walking. The 0.3 m tolerance allows for a
  // destination that is not exactly the requested point.
  static bool headsFor(const Customer& c, glm::vec3 point) {
    return c.myAgent->enabled() && glm::distance(c.myAgent->destination(), point) < 0.3f;
  }
  // The level's lobby with one free seat, started.
  SittingTrigger& lobbyWithOneSeat() {
    lobby = &area("Lobby");
    SittingTrigger& s = seat(*lobby, "Seat1", 0, 4);
    spawner->checkinLobbyBlock = lobby;
    // The seat gets a frame to start before a customer is sent to it. Callers rely on finding it
    // in waitingChairs afterwards.
    frames(1);
    return s;
  }
  // A customer sent to the lobby while its one seat is taken.
  Customer& waitingForTheLobby() {
    lobbyWithOneSeat();
    // Emptying the free list is enough to make the lobby full: the area exists but offers no seat,
    // so the route has to wait. The seat itself is not marked active, and a test can offer it
    // again with freeSeat.
    lobby->waitingChairs.clear();
    Customer& c = customerAt(kSpawn);
    c.GoToCheckinLobby();
    return c;
  }
  // Both halves matter: the key names the one station that may accept the customer, and the
  // destination shows that the agent was really sent there.
  static bool sentTo(const Customer& c, const SittingTrigger& s) {
    return c.currentNavTarget == s.dataKey && headsFor(c, s.GetAITarget()->position());
  }

  Block* lobby = nullptr;
};

TEST_F(CustomerTest, aNewCustomerWalksAt15WithOneRandomBackpack) {
  // Collects the backpack names over 30 customers. If the three are equally likely, a run misses
  // one of them about 1.6 times in 100,000, so the size check at the end is practically stable.
  std::set<std::string> worn;
  for (int i = 0; i < 30; ++i) {
    Customer& c = customerAt(kSpawn);
    frames(1);
    EXPECT_FLOAT_EQ(c.myAgent->speed, 1.5f);
    ASSERT_EQ(shownChildren(*c.backPackRoot), 1);
    for (std::size_t k = 0; k < c.backPackRoot->childCount(); ++k)
      if (c.backPackRoot->child(k)->activeSelf()) worn.insert(c.backPackRoot->child(k)->name());
    // Removed each round so that thirty agents do not crowd the same spawn point.
    world.destroy(c.gameObject());
  }
  EXPECT_EQ(worn.size(), 3u);
}

// --- Seats -----------------------------------------------------------------------------------

TEST_F(CustomerTest, aCustomerSentToASeatWalksThereSitsDownAndGoes) {
  SittingTrigger& s = lobbyWithOneSeat();
  Customer& c = customerAt(kSpawn);
  // The customer is destroyed later in the test, which leaves c dangling. The Ref turns false
  // instead, so only it may be used once the removal is due.
  Ref<Customer> customer(&c);
  c.customerType = CustomerType::HairCut;
  c.GoToCheckinLobby();
  EXPECT_TRUE(sentTo(c, s));
  EXPECT_TRUE(lobby->waitingChairs.empty()) << "reserved as it is chosen";
  EXPECT_EQ(c.customerType, CustomerType::HairCut) << "the lobby route keeps the type";
  EXPECT_FALSE(c.navObstacle->enabled());
  frames(2);
  EXPECT_EQ(c.anim->currentStateName(), "Run");

  // From z = -10 to the seat at z = 4 is 14 m, about 9.3 s at 1.5 m/s, so 15 s leaves room for a
  // slow start.
  ASSERT_TRUE(runUntil([&] { return s.isActive; }, 15));
  EXPECT_FALSE(c.gameObject().activeSelf()) << "hidden at once";
  EXPECT_EQ(s.customerType, CustomerType::HairCut);
  EXPECT_TRUE(s.person->activeSelf());
  EXPECT_EQ(lobby->usedChairs.size(), 1u);
  // Still there after 2.9 s and gone after 3.1 s: the two runs bracket the 3 s delay without
  // depending on the exact frame.
  run(2.9);
  EXPECT_TRUE(customer);
  run(0.2);
  EXPECT_FALSE(customer) << "removed 3 s after sitting down";
}

TEST_F(CustomerTest, customersWalkPastOtherSeatsAndAnOccupiedSeatLeavesItsCustomerStanding) {
  lobby = &area("Lobby");
  // Seat2 lies behind Seat1 on the way in.
  SittingTrigger& near = seat(*lobby, "Seat1", 0, 0);
  SittingTrigger& far = seat(*lobby, "Seat2", 0, 4);
  spawner->checkinLobbyBlock = lobby;
  frames(1);
  // Leaves Seat2 as the only choice although Seat1 is free too, so the way in must lead past
  // Seat1.
  lobby->waitingChairs = {Ref<SittingTrigger>(&far)};
  Customer& toFar = customerAt(kSpawn);
  toFar.GoToCheckinLobby();
  ASSERT_TRUE(sentTo(toFar, far));
  ASSERT_TRUE(runUntil([&] { return toFar.gameObject().position().z > 1; }, 15));
  EXPECT_FALSE(near.isActive) << "walked on through the other seat's volume";
  EXPECT_TRUE(toFar.gameObject().activeSelf());
  ASSERT_TRUE(runUntil([&] { return far.isActive; }, 10));

  // A customer sent to Seat1, which someone else has taken meanwhile, keeps standing there.
  lobby->waitingChairs = {Ref<SittingTrigger>(&near)};
  Customer& late = customerAt(kSpawn);
  late.GoToCheckinLobby();
  ASSERT_TRUE(sentTo(late, near));
  // Taken only after the route has reserved it, so it is the arrival that has to refuse the
  // customer, not the choice of a seat.
  near.isActive = true;
  // Without a path the walk is over. The further second gives a wrong hand-over time to show
  // itself.
  ASSERT_TRUE(runUntil([&] { return !late.myAgent->hasPath(); }, 15));
  run(1);
  EXPECT_TRUE(late.gameObject().activeSelf()) << "not handed over";
  EXPECT_LT(glm::distance(late.gameObject().position(), near.GetAITarget()->position()), 1.0f);
  EXPECT_FALSE(near.person->activeSelf());
}

// --- Routes ----------------------------------------------------------------------------------

struct MissingAreaCase {
  const char* route;
  void (Customer::*go)();
  // The test presets TicketCounter, so a row with that value cannot tell a route that keeps the
  // type from one that sets the same type.
  CustomerType type;  // set by the route, CustomerType::TicketCounter for "left as it was"
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Failures then name the route instead of dumping bytes.
void PrintTo(const MissingAreaCase& c, std::ostream* os) { *os << c.route; }

class MissingArea : public CustomerTest, public ::testing::WithParamInterface<MissingAreaCase> {};

TEST_P(MissingArea, aRouteToAnAreaTheLevelLacksSendsTheCustomerToAnExit) {
  const MissingAreaCase c = GetParam();
  // The route alone must bring this to 0, before the customer has walked anywhere.
  spawner->spawnCount = 1;
  // Starts at z = -6, 10 m from the exit, which takes about 6.7 s at 1.5 m/s and fits the 10 s
  // limit below.
  Customer& customer = customerAt(kSpawn + glm::vec3(0, 0, 4));
  Ref<Customer> ref(&customer);
  customer.customerType = CustomerType::TicketCounter;
  (customer.*c.go)();
  EXPECT_EQ(customer.customerType, c.type) << "the type is set before the area is looked at";
  EXPECT_TRUE(customer.isLeaving());
  EXPECT_TRUE(headsFor(customer, kExit));
  EXPECT_EQ(spawner->spawnCount, 0);
  ASSERT_TRUE(runUntil([&] { return !ref; }, 10)) << "removed at the exit";
}

INSTANTIATE_TEST_SUITE_P(
    Routes, MissingArea,
    ::testing::Values(
        MissingAreaCase{"GoToCheckinLobby", &Customer::GoToCheckinLobby, CustomerType::TicketCounter},
        MissingAreaCase{"GoToHairWashRoom", &Customer::GoToHairWashRoom, CustomerType::None},
        MissingAreaCase{"GoToHairCutRoom", &Customer::GoToHairCutRoom, CustomerType::None},
        MissingAreaCase{"GoToRestaurant", &Customer::GoToRestaurant, CustomerType::Restaurant},
        MissingAreaCase{"GoToRoom", &Customer::GoToRoom, CustomerType::Bedroom},
        MissingAreaCase{"GoToServicesArea", &Customer::GoToServicesArea, CustomerType::FirstAid},
        MissingAreaCase{"GoToImmigrationGate", &Customer::GoToImmigrationGate, CustomerType::TicketCounter},
        MissingAreaCase{"GoToImmigrationGateOrCheckinLobby", &Customer::GoToImmigrationGateOrCheckinLobby,
                        CustomerType::TicketCounter}));

TEST_F(CustomerTest, withNoFreeSeatTheCustomerTriesAgainEveryHalfSecond) {
  Customer& c = waitingForTheLobby();
  // Fetched through the hierarchy, since waitingChairs was emptied by the setup.
  SittingTrigger& s = *lobby->gameObject().getComponentInChildren<SittingTrigger>();
  // Long enough for about six retries, none of which may give up and leave.
  run(3);
  EXPECT_TRUE(c.currentNavTarget.empty());
  EXPECT_FALSE(c.isLeaving()) << "an area that is full is waited for";

  s.freeSeat();
  // The next retry is at most 0.5 s away; two frames are added for time advancing in whole steps.
  ASSERT_TRUE(runUntil([&] { return sentTo(c, s); }, 0.5 + 2 * kFrame));
  EXPECT_TRUE(lobby->waitingChairs.empty());
  ASSERT_TRUE(runUntil([&] { return s.isActive; }, 15));
}

TEST_F(CustomerTest, aRestaurantWithNoFreeTableLeavesTheCustomerWaitingAsARestaurantCustomer) {
  // The area exists but has no seats, which must count as full rather than lacking and so must not
  // send the customer to the exit.
  Block& restaurant = area("Restaurant");
  spawner->restaurantBlock = &restaurant;
  Customer& c = customerAt(kSpawn);
  c.GoToRestaurant();
  run(3);
  EXPECT_EQ(c.customerType, CustomerType::Restaurant);
  EXPECT_FALSE(c.isLeaving());
  EXPECT_TRUE(c.currentNavTarget.empty());
}

TEST_F(CustomerTest, theServicesAreaTakesAFirstAidSeatAndWaitsForOneWhenFull) {
  Block& firstAid = area("FirstAid");
  SittingTrigger& s = seat(firstAid, "Seat1", 0, 4);
  spawner->firstAidBlock = &firstAid;
  frames(1);
  Customer& first = customerAt(kSpawn);
  first.GoToServicesArea();
  EXPECT_EQ(first.customerType, CustomerType::FirstAid);
  EXPECT_TRUE(sentTo(first, s));
  Customer& second = customerAt(kSpawn + glm::vec3(2, 0, 0));
  second.GoToServicesArea();
  // The first customer is still walking its 14 m at this point, so the seat is withheld by its
  // reservation alone.
  run(2);
  EXPECT_FALSE(second.isLeaving());
  EXPECT_TRUE(second.currentNavTarget.empty());
}

TEST_F(CustomerTest, aNewRouteEndsTheRetriesOfTheLastOne) {
  Customer& c = waitingForTheLobby();
  run(1);
  c.Checkout();
  // Freed after Checkout on purpose: a retry still running would now find the seat and take it
  // within the next 2 s.
  lobby->gameObject().getComponentInChildren<SittingTrigger>()->freeSeat();
  run(2);
  EXPECT_TRUE(c.currentNavTarget.empty()) << "a customer on its way out takes no seat";
  EXPECT_EQ(lobby->waitingChairs.size(), 1u);
}

// --- Checkout and the exit -------------------------------------------------------------------

TEST_F(CustomerTest, checkoutWithoutAHairShopFreesTheSpawnCountAndWalksOutWithoutAHairstyle) {
  spawner->spawnCount = 3;
  Customer& c = customerAt(kSpawn + glm::vec3(0, 0, 5));
  Ref<Customer> ref(&c);
  c.Checkout();
  EXPECT_EQ(spawner->spawnCount, 2);
  EXPECT_FALSE(c.toothBuddies->activeSelf());
  EXPECT_EQ(shownChildren(*c.hairRoot), 0);
  EXPECT_TRUE(headsFor(c, kExit));
  frames(2);
  EXPECT_EQ(c.anim->currentStateName(), "Run");
  ASSERT_TRUE(runUntil([&] { return !ref; }, 10));
  // Checked again after the removal: Checkout already took the count from 3 to 2, and reaching the
  // exit must not lower it a second time.
  EXPECT_EQ(spawner->spawnCount, 2);
}

TEST_F(CustomerTest, anExitOnTheWayToASeatLetsTheCustomerThrough) {
  SittingTrigger& s = lobbyWithOneSeat();
  GameObject& side = world.createObject("SideExit");
  // Lies across the straight way from z = -10 to the seat at z = 4, and is 10 m wide so that the
  // customer crosses it.
  volume(kExitTrigger, {0, 1, -4}, &side, {10, 2, 1});
  Customer& c = customerAt(kSpawn);
  Ref<Customer> ref(&c);
  c.GoToCheckinLobby();
  ASSERT_TRUE(runUntil([&] { return c.gameObject().position().z > -3; }, 10));
  frames(2);
  EXPECT_TRUE(ref) << "crossed the exit's volume and is still there";
  ASSERT_TRUE(runUntil([&] { return s.isActive; }, 10)) << "and its seat is not taken for good";
}

// --- Looks and issues ------------------------------------------------------------------------

TEST_F(CustomerTest, onlyAFirstAidTypeShowsTheVirusAndResetIssuesHidesEveryIssue) {
  Customer& c = customerAt(kSpawn);
  c.SetCustomerType(CustomerType::Restaurant);
  EXPECT_EQ(c.customerType, CustomerType::Restaurant);
  EXPECT_FALSE(c.virus->activeSelf());
  c.SetCustomerType(CustomerType::FirstAid);
  EXPECT_TRUE(c.virus->activeSelf());

  // The template starts with both issues hidden, so a status and shown issues are set first to
  // give the reset something to undo.
  c.status = 3;
  for (std::size_t i = 0; i < c.issueTypeRoot->childCount(); ++i) c.issueTypeRoot->child(i)->setActive(true);
  c.ResetIssues();
  EXPECT_EQ(c.status, -1);
  EXPECT_EQ(shownChildren(*c.issueTypeRoot), 0);
}

TEST_F(CustomerTest, theCheckinMarkSwellsWhileACustomerCrossesIt) {
  GameObject& mark = volume("Checkin", {0, 0.5f, -6}, nullptr, {10, 1, 1}, "TriggerArea");
  Customer& c = customerAt(kSpawn);
  // Sent to a bare point, with no station involved, so the mark must react to the crossing itself.
  c.StartMove({0, 0, 0});
  ASSERT_TRUE(runUntil([&] { return mark.localScale().x > 1.29f; }, 5));
  ASSERT_TRUE(runUntil([&] { return c.gameObject().position().z > -4.5f; }, 5));
  // A scale near 1 could also be the first moment of a swell, so the tween must have ended as
  // well.
  ASSERT_TRUE(runUntil([&] { return mark.localScale().x < 1.001f && !isTweening(mark); }, 1));
}

}  // namespace
}  // namespace tw::business_test
