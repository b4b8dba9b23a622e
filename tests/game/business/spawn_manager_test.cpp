// The spawner: the check-in rhythm (at most one customer per 1.5 s, only while the lobby has at
// least 5 free seats and an officer is free, never more than the officers), the other entry
// routes, and the attention indicator.
#include "game/business/spawn_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "business_world.h"

namespace tw::business_test {
namespace {

// Runs the spawner against small areas built per test and watches what it does to shared state:
// spawnCount, the free officers and chairs, and the walking customers. A test first wires areas
// and, if needed, an entry route into the spawner, and only then lets the clock run. The rhythm is
// read from spawnTimes, which turns growth of the customer list into times. The indicator tests do
// not step time after filling the areas; they query the spawner directly.
class SpawnManagerTest : public BusinessWorld {
 protected:
  // A ticket counter with `officerCount` officers and a lobby with `freeSeats` seats at z = 8.
  void counterAndLobby(int officerCount, int freeSeats) {
    counter = &area("Counter");
    lobby = &area("Lobby");
    for (int i = 0; i < officerCount; ++i)
      officers.push_back(
          &officer(*counter, "Officer" + std::to_string(i + 1), 3.0f * static_cast<float>(i) - 3.0f));
    seats(*lobby, freeSeats, 8);
    spawner->ticketCounterBlock = counter;
    spawner->checkinLobbyBlock = lobby;
  }

  // Steps for `seconds`, noting the time of every new customer.
  std::vector<double> spawnTimes(double seconds) {
    std::vector<double> times;
    std::size_t known = customers().size();
    // The condition never holds, so the run lasts the full time and serves to look at the list as
    // it goes. Only growth past the known count is noted: customers present at the start get no
    // time, and if one were removed during the run, a later arrival could go unseen.
    runUntil(
        [&] {
          for (std::size_t n = customers().size(); known < n; ++known) times.push_back(world.time().time);
          return false;
        },
        seconds);
    return times;
  }

  Block* counter = nullptr;
  Block* lobby = nullptr;
  std::vector<Officer*> officers;
};

struct CheckinCase {
  int freeSeats;
  int officers;
  std::size_t spawned;  // in the first 5 s, before any customer has reached its officer
};
void PrintTo(const CheckinCase& c, std::ostream* os) {
  *os << c.freeSeats << " free seats, " << c.officers << " officers";
}

class CheckinSpawning : public SpawnManagerTest, public ::testing::WithParamInterface<CheckinCase> {};

TEST_P(CheckinSpawning, oneCustomerEvery15sForAFreeOfficerWhileTheLobbyHasFiveFreeSeats) {
  const CheckinCase c = GetParam();
  counterAndLobby(c.officers, c.freeSeats);
  // With no limit customers would come at 0.5, 2.0 and 3.5 s, so five seconds have room for three;
  // fewer officers cut that to one each.
  const std::vector<double> times = spawnTimes(5.0);
  ASSERT_EQ(times.size(), c.spawned);
  if (!times.empty()) {
    EXPECT_NEAR(times.front(), 0.5, 2 * kFrame) << "the first after 0.5 s";
  }
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 1.5, 2 * kFrame);
  EXPECT_EQ(spawner->spawnCount, static_cast<int>(c.spawned));

  // Each customer walks to an officer of its own, taken off the free officers.
  std::set<std::string> targets;
  for (const Customer* customer : customers()) {
    targets.insert(customer->currentNavTarget);
    const Officer* own = nullptr;
    for (const Officer* o : officers)
      if (o->dataKey == customer->currentNavTarget) own = o;
    ASSERT_NE(own, nullptr) << customer->currentNavTarget;
    EXPECT_LT(glm::distance(customer->myAgent->destination(), own->GetAITarget()->position()), 0.3f);
    EXPECT_EQ(customer->status, -1);
    EXPECT_TRUE(customer->gameObject().activeSelf());
    EXPECT_EQ(customer->gameObject().parent(), spawner->gameObject().parent()) << "beside the spawner";
  }
  // The set drops repeats, so the sizes match only if no two customers head for the same officer.
  EXPECT_EQ(targets.size(), c.spawned);
  EXPECT_EQ(counter->waitingOfficers.size(), static_cast<std::size_t>(c.officers) - c.spawned);
}

// Four seats lie just under the threshold and five just on it; the remaining cases have fewer
// officers than the rhythm could fill.
INSTANTIATE_TEST_SUITE_P(LobbyAndOfficers, CheckinSpawning,
                         ::testing::Values(CheckinCase{4, 3, 0}, CheckinCase{5, 3, 3}, CheckinCase{5, 2, 2},
                                           CheckinCase{8, 1, 1}, CheckinCase{5, 0, 0}));

TEST_F(SpawnManagerTest, aFreedOfficerGetsTheNextCustomerAndTheCounterNeverHoldsMoreThanItsOfficers) {
  // Eight of the twelve seats can go before fewer than five are free, which leaves the two
  // officers as the limit for the start of the run.
  counterAndLobby(2, 12);
  std::size_t most = 0;
  runUntil(
      [&] {
        std::size_t atCounter = 0;
        // A customer stops counting here once it is leaving or has both isChecking and isActive
        // set. The peak is taken while the run goes on, as a look at the end alone would miss a
        // short excess.
        for (const Customer* customer : customers())
          if (!customer->isLeaving() && (!customer->isChecking || !customer->isActive)) ++atCounter;
        most = std::max(most, atCounter);
        return false;
      },
      20);
  EXPECT_LE(most, 2u);
  EXPECT_GT(spawner->spawnCount, 2) << "officers freed by their check-ins took new customers";
}

TEST_F(SpawnManagerTest, aSpawnerWithoutTemplatesKeepsItsOfficersFree) {
  counterAndLobby(2, 6);
  world.destroy(*customerTemplate);
  // Attempts fall due at 0.5, 2.0 and 3.5 s. Had one reserved an officer before finding no
  // template, that officer would stay taken for a customer who never comes.
  run(4);
  EXPECT_TRUE(customers().empty());
  EXPECT_EQ(counter->waitingOfficers.size(), 2u);
  EXPECT_EQ(spawner->spawnCount, 0);
}

TEST_F(SpawnManagerTest, withoutACounterOrLobbyNobodyIsCheckedIn) {
  Block& c = area("Counter");
  officer(c, "Officer1", 0);
  // Only the counter is set; the missing lobby is enough to stop the check-in.
  spawner->ticketCounterBlock = &c;
  run(5);
  EXPECT_TRUE(customers().empty());
}

// --- Other entry routes ----------------------------------------------------------------------

struct EntryCase {
  SpawnManager::EntryRoute route;
  // A pointer to member lets each case name the spawner's area that its route reads, so one test
  // body serves both routes.
  Ref<Block> SpawnManager::*areaField;
  CustomerType type;
};
void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << describeEnum(c.route).nameOf(static_cast<int>(c.route)).value_or("?");
}

class EntryRoutes : public SpawnManagerTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryRoutes, aCustomerEvery15sWhileTheAreaHasAFreeSeatEachSentToASeatOfItsOwn) {
  const EntryCase c = GetParam();
  Block& place = area("Place");
  std::vector<SittingTrigger*> free = seats(place, 2, 8);
  spawner->entryRoute = c.route;
  spawner->*c.areaField = &place;

  // Six seconds would allow four customers, at 0.5, 2.0, 3.5 and 5.0 s, so a count of two comes
  // from the seats and not from the time.
  const std::vector<double> times = spawnTimes(6.0);
  ASSERT_EQ(times.size(), 2u) << "one per free seat";
  EXPECT_NEAR(times[0], 0.5, 2 * kFrame);
  EXPECT_NEAR(times[1] - times[0], 1.5, 2 * kFrame);
  EXPECT_EQ(spawner->spawnCount, 2);
  EXPECT_TRUE(place.waitingChairs.empty());
  std::set<std::string> targets;
  for (const Customer* customer : customers()) {
    EXPECT_EQ(customer->customerType, c.type);
    targets.insert(customer->currentNavTarget);
  }
  EXPECT_EQ(targets, (std::set<std::string>{free[0]->dataKey, free[1]->dataKey}));

  // Seated and served, a seat takes the next customer.
  ASSERT_TRUE(runUntil([&] { return place.usedChairs.size() == 2; }, 20));
  free[0]->ServiceCustomerRequest(nullptr);
  // Taken after the serving, because the served customer walks out as a new entry in customers()
  // and must not pass for a spawned one.
  const std::size_t before = customers().size();
  ASSERT_TRUE(runUntil([&] { return spawner->spawnCount == 2 && customers().size() > before; }, 1.6));
}

INSTANTIATE_TEST_SUITE_P(Routes, EntryRoutes,
                         ::testing::Values(EntryCase{SpawnManager::EntryRoute::ServicesArea,
                                                     &SpawnManager::firstAidBlock, CustomerType::FirstAid},
                                           EntryCase{SpawnManager::EntryRoute::FastFood,
                                                     &SpawnManager::fastfoodBlock, CustomerType::FastFood}));

TEST_F(SpawnManagerTest, aNonCheckinRouteIgnoresTheCounterAndTheLobby) {
  counterAndLobby(2, 6);
  spawner->entryRoute = SpawnManager::EntryRoute::FastFood;
  run(5);
  EXPECT_TRUE(customers().empty()) << "no fast-food place, no customer";
}

// --- Attention indicator ---------------------------------------------------------------------

struct IndicatorCase {
  int usedRestaurantSeats;
  int waitingAtCounter;
  std::string name;
  int value;
};
void PrintTo(const IndicatorCase& c, std::ostream* os) {
  *os << c.usedRestaurantSeats << " restaurant seats taken, " << c.waitingAtCounter
      << " waiting at the counter";
}

class Indicator : public SpawnManagerTest, public ::testing::WithParamInterface<IndicatorCase> {};

TEST_P(Indicator, theRestaurantComesBeforeTheCounterAndNothingGivesAnEmptyName) {
  const IndicatorCase c = GetParam();
  Block& restaurant = area("Restaurant");
  Block& counterArea = area("Counter");
  spawner->restaurantBlock = &restaurant;
  spawner->ticketCounterBlock = &counterArea;
  std::vector<SittingTrigger*> tables = seats(restaurant, 3, 8);
  frames(1);
  for (int i = 0; i < c.usedRestaurantSeats; ++i) {
    tables[static_cast<std::size_t>(i)]->customerType = CustomerType::Restaurant;
    tables[static_cast<std::size_t>(i)]->SitDown();
  }
  for (int i = 0; i < c.waitingAtCounter; ++i)
    counterArea.waitingCustomers.emplace_back(&customerAt({0, 0, -8}));

  EXPECT_EQ(spawner->GetBlockIndicator(), c.name);
  EXPECT_EQ(spawner->GetIndicatorValueByBlockName(c.name), c.value);
  EXPECT_EQ(spawner->GetIndicatorValueByBlockName("Restaurant"), c.usedRestaurantSeats);
  EXPECT_EQ(spawner->GetIndicatorValueByBlockName("Counter"), c.waitingAtCounter);
  EXPECT_EQ(spawner->GetIndicatorValueByBlockName("Hotel"), 0) << "no room waits for cleaning";
  EXPECT_EQ(spawner->GetIndicatorValueByBlockName("Lobby"), 0);
}

// In the last case one taken table outranks two customers at the counter: the order of the areas
// decides, not the larger number.
INSTANTIATE_TEST_SUITE_P(Waiting, Indicator,
                         ::testing::Values(IndicatorCase{0, 0, "", 0}, IndicatorCase{2, 0, "Restaurant", 2},
                                           IndicatorCase{0, 3, "Counter", 3},
                                           IndicatorCase{1, 2, "Restaurant", 1}));

TEST_F(SpawnManagerTest, aLevelWithoutTheIndicatorsAreasReportsNothing) {
  EXPECT_EQ(spawner->GetBlockIndicator(), "");
  // An empty name is a valid question with the answer 0, so the indicator's result can be passed
  // straight on.
  EXPECT_EQ(spawner->GetIndicatorValueByBlockName(""), 0);
  EXPECT_TRUE(spawner->GetWaitingBedsOfRooms().empty());
}

}  // namespace
}  // namespace tw::business_test
