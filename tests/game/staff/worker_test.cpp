// The worker of the bed areas: its matching rules, the request odds, a first-aid patient carried
// from its seat to a bed and served, a restaurant guest who walked to a table served, and the
// edge cases of the shared lists (a race for one bed, a person held while no bed is free, an
// item nobody asks for, bins and chairs met on the way, a service halted from outside).
#include <gtest/gtest.h>

#include <optional>

#include "game/business/registry.h"
#include "tests/game/staff/staff_world.h"

namespace tw::staff_test {
namespace {

using Kind = Worker::CarryObjType;
using BedType = Bed::BedType;
using Request = Bed::RequestType;

// Both rooms keep their supplies at x = -8 and their bin at x = 8, so the tests read a worker's x
// above 6 as proof that it went to the bin.
class WorkerTest : public StaffWorld {
 protected:
  // A first-aid room: a virus bed at (0, 6) (its walk-to point at (0, 4.5)), the syringe and drug
  // stations on the west side, a bin on the east side.
  Block& firstAidRoom() {
    // Beds are left to each test, so that it can decide when a free one appears.
    Block& room = area("FirstAid");
    supply(room, "Syringer", -8, 2);
    supply(room, "Drug", -8, -2);
    bin(room, 8, 0);
    return room;
  }
  // A restaurant: tables served with pizza, sushi and beef from the stations on the west side.
  Block& restaurant() {
    Block& room = area("Restaurant");
    supply(room, "Pizza", -8, 4);
    supply(room, "Sushi", -8, 0);
    supply(room, "Beef", -8, -4);
    bin(room, 8, 0);
    return room;
  }
  // The same word names the request, its supply station, the carried template and the child of
  // sickTypeRoot, so the result can be compared directly with carried() and currNavTarget.
  static std::string requestName(const Bed& b) { return kind_names::nameOf(b.requestType); }
};

TEST_F(WorkerTest, matching_rules_pair_each_carried_person_with_its_customer_and_bed) {
  Block& room = area("Rules");
  Worker& w = worker(room, {0, 0, 0});
  struct Case {
    Kind carried;
    CustomerType customer;
    bool sameCustomer;
    BedType bed;
    bool correctBed;
  };
  // A security person matches its customer but is refused the virus bed, so the two rules need
  // separate columns. A tool or empty hands match neither a customer nor a bed.
  const Case cases[] = {
      {Kind::Person_Virus, CustomerType::FirstAid, true, BedType::Virus, true},
      {Kind::Person_Restaurant, CustomerType::Restaurant, true, BedType::Restaurant, true},
      {Kind::Person_Security, CustomerType::Security, true, BedType::Virus, false},
      {Kind::Person_Virus, CustomerType::Restaurant, false, BedType::Restaurant, false},
      {Kind::Person_Restaurant, CustomerType::FirstAid, false, BedType::Virus, false},
      {Kind::Person_Virus, CustomerType::FastFood, false, BedType::Dental, false},
      {Kind::None, CustomerType::FirstAid, false, BedType::Virus, false},
      {Kind::Syringer, CustomerType::FirstAid, false, BedType::Virus, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Worker::nameOf(c.carried) + " / " + kind_names::nameOf(c.customer));
    w.carryType = c.carried;
    EXPECT_EQ(w.CompareCarryTypeWithCustomer(c.customer), c.sameCustomer);
    EXPECT_EQ(w.IsCorrectBed(c.bed), c.correctBed);
    // The expected value comes from the kind's name: the kinds that count as a person are those
    // whose name begins with "Person".
    EXPECT_EQ(w.IsCarryingPerson(), Worker::nameOf(c.carried).starts_with("Person"));
  }
  const std::pair<CustomerType, Kind> lifts[] = {{CustomerType::Restaurant, Kind::Person_Restaurant},
                                                 {CustomerType::FirstAid, Kind::Person_Virus},
                                                 {CustomerType::Security, Kind::Person_Security},
                                                 {CustomerType::FastFood, Kind::Pizza},
                                                 {CustomerType::HairCut, Kind::Pizza}};
  for (auto [customer, expected] : lifts) {
    // Reset for each row, so that a customer type that sets nothing shows up as Pizza and not as
    // the kind left by the row before.
    w.carryType = Kind::Pizza;
    w.SetCarryTypeByCustomer(customer);
    EXPECT_EQ(w.carryType, expected) << kind_names::nameOf(customer) << " leaves other types unchanged";
  }
}

TEST_F(WorkerTest, a_laid_person_asks_with_the_tables_odds_over_many_draws) {
  Block& room = area("Odds");
  Bed& virus = bed(room, "Virus", BedType::Virus, -4, 6);
  Bed& table = bed(room, "Table", BedType::Restaurant, 4, 6);
  frames(1);
  std::map<std::string, int> virusDraws, tableDraws;
  for (int i = 0; i < 3000; ++i) {
    for (Bed* b : {&virus, &table}) {
      // Emptied by hand, so that each pass lays a new person and draws a new request without a
      // service in between.
      b->isFull = false;
      b->LayPerson();
    }
    ++virusDraws[requestName(virus)];
    ++tableDraws[requestName(table)];
  }
  // Two names for the virus bed and three for the table also prove that "None" is not drawn.
  EXPECT_EQ(virusDraws.size(), 2u);
  // Out of 3000 draws, 1500 is one half, 990 is 33% and 1020 is 34%. The standard deviation is
  // about 27 for the virus bed and 26 for the table, so the margins of 100 and 90 are roughly
  // three and a half deviations: widening the odds' error or cutting the draws would upset that
  // balance.
  EXPECT_NEAR(virusDraws["Syringer"], 1500, 100);
  EXPECT_NEAR(virusDraws["Drug"], 1500, 100);
  EXPECT_EQ(tableDraws.size(), 3u);
  EXPECT_NEAR(tableDraws["Pizza"], 990, 90);
  EXPECT_NEAR(tableDraws["Sushi"], 990, 90);
  EXPECT_NEAR(tableDraws["Beef"], 1020, 90);
}

TEST_F(WorkerTest, a_first_aid_patient_goes_seat_carried_bed_tool_and_is_paid_for) {
  PlayerController& p = player();
  Block& room = firstAidRoom();
  Bed& b = servedBed(room, "Bed1", BedType::Virus, 0, 6);
  SittingTrigger& chair = seated(room, "Seat1", 2, -4, CustomerType::FirstAid);
  Worker& w = worker(room, {0, 0, 0});

  ASSERT_TRUE(runUntil([&] { return carried(w) == std::vector<std::string>{"Person"}; }, 15));
  EXPECT_EQ(w.carryType, Kind::Person_Virus);
  // All patients share the "Person" template, so the look that marks a first-aid patient has to be
  // switched on for the lifted copy.
  EXPECT_TRUE(w.listCarry.back()->getComponent<CarryPerson>()->virus->activeSelf());
  EXPECT_FALSE(chair.isActive);
  EXPECT_FALSE(chair.person->activeSelf());
  // Lifting the patient must move the chair from one list to the other; left in usedChairs, it
  // would still count as taken.
  EXPECT_TRUE(registry::contains(room.waitingChairs, &chair));
  EXPECT_FALSE(registry::contains(room.usedChairs, &chair));

  ASSERT_TRUE(runUntil([&] { return b.isFull; }, 20));
  EXPECT_TRUE(w.listCarry.empty());
  // The request is drawn at random, so the test reads it once and follows whichever tool came up
  // through the remaining steps.
  const std::string request = requestName(b);
  EXPECT_TRUE(request == "Syringer" || request == "Drug") << request;
  EXPECT_TRUE(b.sickTypeRoot->findChild(request)->activeSelf());
  EXPECT_TRUE(progressShown(b));
  EXPECT_TRUE(registry::contains(room.medicatingBeds, &b));

  ASSERT_TRUE(runUntil([&] { return carried(w) == std::vector<std::string>{request}; }, 25));
  EXPECT_EQ(w.currNavTarget, request);
  ASSERT_TRUE(runUntil([&] { return b.isMedicating; }, 25));
  EXPECT_TRUE(w.isMedicating);
  EXPECT_TRUE(standingStill(w)) << "a serving worker stands as an obstacle";

  ASSERT_TRUE(runUntil([&] { return p.cashAmount > 0; }, 5));
  // The wait above ends as soon as any money shows. This extra second lets the room settle before
  // the amount, the hands and the bed lists are checked.
  run(1.0);
  EXPECT_GE(p.cashAmount, Bed::kMinPay);
  EXPECT_LE(p.cashAmount, Bed::kMaxPay);
  EXPECT_TRUE(w.listCarry.empty()) << "the tool was used up";
  EXPECT_FALSE(w.isMedicating);
  EXPECT_FALSE(b.isFull);
  EXPECT_TRUE(registry::contains(room.waitingBeds, &b));
}

TEST_F(WorkerTest, a_guest_who_walked_to_a_table_gets_a_dish_request_and_is_served) {
  PlayerController& p = player();
  Block& room = restaurant();
  Bed& table = servedBed(room, "Table1", BedType::Restaurant, 0, 6);
  // Set before GoToRestaurant, since the guest goes to the area the spawner names.
  spawner->restaurantBlock = &room;
  frames(1);
  Customer& guest = customerAt({0, 0, -6});
  guest.GoToRestaurant();
  ASSERT_TRUE(runUntil([&] { return table.isFull; }, 20));
  const std::string request = requestName(table);
  EXPECT_TRUE(request == "Pizza" || request == "Sushi" || request == "Beef") << request;
  EXPECT_TRUE(table.sickTypeRoot->findChild(request)->activeSelf());
  EXPECT_TRUE(progressShown(table));

  // Added only once the table is full, so the guest must have taken its place without a worker's
  // help. The worker then has to fetch the dish and bring it, hence the 40 s allowed.
  worker(room, {0, 0, 0});
  EXPECT_TRUE(runUntil([&] { return p.cashAmount > 0; }, 40)) << "a table nobody serves stays taken for ever";
  run(1.0);
  EXPECT_FALSE(table.isFull);
}

TEST_F(WorkerTest, a_worker_holds_its_person_while_no_bed_is_free_and_lays_it_when_one_frees) {
  Block& room = firstAidRoom();
  // Met on the way: the chair is where the worker stands, whatever it was doing.
  SittingTrigger& chair = seated(room, "Seat1", 0, 0, CustomerType::FirstAid);
  Worker& w = worker(room, {0, 0, 0});
  // Well short of the second that passes before a first decision, so the patient is lifted because
  // the worker stands in the seat's volume and not through an errand.
  run(0.2);
  ASSERT_EQ(carried(w), std::vector<std::string>{"Person"});
  EXPECT_FALSE(chair.isActive);
  run(5.0);
  EXPECT_TRUE(standingStill(w));
  EXPECT_TRUE(w.isFindingTargets) << "polling every 0.5 s";
  EXPECT_EQ(carried(w), std::vector<std::string>{"Person"});

  Bed& b = servedBed(room, "Bed1", BedType::Virus, 0, 6);
  // Just over one 0.5 s poll, so a bed added at any point in the cycle has been seen by now.
  run(0.6);
  EXPECT_FALSE(standingStill(w)) << "the next poll finds the free bed";
  EXPECT_TRUE(runUntil([&] { return b.isFull; }, 15));
  EXPECT_TRUE(w.listCarry.empty());
}

TEST_F(WorkerTest, two_workers_race_for_one_bed_and_the_second_decides_again) {
  Block& room = firstAidRoom();
  seated(room, "Seat1", -2, 0, CustomerType::FirstAid);
  seated(room, "Seat2", 2, -6, CustomerType::FirstAid);
  // Both workers start on a seat and so hold a patient before the bed exists. The bed's walk-to
  // point is (0, 4.5): about 4.9 m from Near, about 10.7 m from Far, which settles who wins the
  // race.
  Worker& near = worker(room, {-2, 0, 0}, "Near");
  Worker& far = worker(room, {2, 0, -6}, "Far");
  run(0.2);
  ASSERT_EQ(carried(near).size(), 1u);
  ASSERT_EQ(carried(far).size(), 1u);
  Bed& b = servedBed(room, "Bed1", BedType::Virus, 0, 6);
  ASSERT_TRUE(runUntil([&] { return b.isFull; }, 15));
  EXPECT_TRUE(near.listCarry.empty()) << "the nearer worker got there first";
  EXPECT_EQ(carried(far).size(), 1u);
  run(0.6);
  EXPECT_TRUE(standingStill(far)) << "the bed filled: its errand ended within 0.5 s";
  EXPECT_EQ(carried(far).size(), 1u) << "it keeps its person for the next free bed";
}

TEST_F(WorkerTest, an_item_no_bed_asks_for_goes_to_the_bin_only_once_no_bed_is_occupied) {
  Block& room = firstAidRoom();
  Bed& b = servedBed(room, "Bed1", BedType::Virus, 0, 6);
  frames(1);
  b.LayPerson();
  Worker& w = worker(room, {0, 0, 0});
  // A virus bed asks for a syringe or a drug, so pizza is unwanted whichever request LayPerson
  // drew.
  give(w, "Pizza");
  // Long enough for several decisions but far from the fifteen after which an unwanted item is
  // thrown away regardless, so the occupied bed alone accounts for the item being kept.
  run(6.0);
  EXPECT_EQ(carried(w), std::vector<std::string>{"Pizza"}) << "a bed is occupied: no throwing";
  EXPECT_LT(glm::length(at(w)), 0.2f) << "nothing to bring it to: the worker stays";

  // Frees the bed directly, with no worker or tool involved; the pizza is then thrown because no
  // bed is occupied any more.
  b.CompleteMedicating();
  EXPECT_TRUE(runUntil([&] { return w.listCarry.empty(); }, 15));
  EXPECT_GT(at(w).x, 6.0f) << "thrown at the bin";
}

TEST_F(WorkerTest, an_item_held_in_vain_for_fifteen_decisions_goes_to_the_bin_though_a_bed_waits) {
  Block& room = firstAidRoom();
  Bed& b = servedBed(room, "Bed1", BedType::Virus, 0, 6);
  frames(1);
  b.LayPerson();
  Worker& w = worker(room, {0, 0, 0});
  give(w, "Pizza");
  // A decision a second after each one that found nobody: the fifteenth comes after about 15 s.
  run(13.0);
  EXPECT_EQ(carried(w), std::vector<std::string>{"Pizza"});
  EXPECT_TRUE(runUntil([&] { return w.listCarry.empty(); }, 15))
      << "held for good, it would block the worker";
  // The bed is still taken at the end, so the throw came from the count of vain decisions and not
  // from the bed being freed.
  EXPECT_TRUE(b.isFull);
  EXPECT_GT(at(w).x, 6.0f) << "thrown at the bin";
}

// A worker sets out with the item one bed asks for, and on the way the bed stops needing it (or
// the item is taken from it): it must not stand at that bed for ever, but take the item to
// another bed asking for it, throw it away, or fetch another.
enum class Then { ServedElsewhere, Binned, FetchedAgain };
// One row of the lost-bed test: the first fields say what changes a second after the worker has
// set out, and `then` says how it must end.
struct LostBedCase {
  const char* what;
  bool servedByAnother;              // someone else starts serving the bed meanwhile
  // With nullopt the second bed stays empty, so no bed is left occupied once the first has been
  // served.
  std::optional<Request> secondBed;  // what a second bed asks for from that moment on
  bool handsEmptied;                 // its item is taken from it on the way, as a bin would
  Then then;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// LostBedCase; without it a failure would print the struct's raw bytes.
void PrintTo(const LostBedCase& c, std::ostream* os) { *os << c.what; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one that WorkerTest already has.
class WorkerLostBedTest : public WorkerTest, public ::testing::WithParamInterface<LostBedCase> {};

TEST_P(WorkerLostBedTest, the_worker_does_not_wait_at_the_bed_for_ever) {
  const LostBedCase& c = GetParam();
  Block& room = firstAidRoom();
  Bed& first = servedBed(room, "Bed1", BedType::Virus, 0, 6);
  // Present from the start but empty, so at first the only request is the one at the first bed.
  Bed& second = servedBed(room, "Bed2", BedType::Virus, -6, -10);
  frames(1);
  first.LayPerson();
  // Overwrites the request LayPerson has just drawn, so it must come after that call. The second
  // bed's request is fixed in the same way below.
  first.requestType = Request::Syringer;
  // About 13.9 m from the first bed's walk-to point at (0, 4.5), so the worker is still on its way
  // when the change comes.
  Worker& w = worker(room, {6, 0, -8});
  give(w, "Syringer");
  ASSERT_TRUE(runUntil([&] { return !standingStill(w); }, 3)) << "it sets out for the bed";
  run(1.0);
  if (c.servedByAnother) {
    // A worker of another area turns up at the bed with the item and serves it at once.
    Block& elsewhere = area("Elsewhere");
    // Placed on the walk-to point, it is already inside the bed's MedicateTrigger and needs no
    // errand to get there; that is why half a second is enough for the service to begin.
    Worker& other =
        agent<Worker>(elsewhere, "Other", first.GetAITarget()->position(), {"Person", "Syringer", "Drug"});
    give(other, "Syringer");
    ASSERT_TRUE(runUntil([&] { return first.isMedicating; }, 0.5));
  }
  if (c.secondBed) {
    second.LayPerson();
    second.requestType = *c.secondBed;
  }
  // pop only takes the item off the stack, so the object has to be destroyed separately. On an
  // empty stack pop gives null and the step is skipped.
  if (c.handsEmptied)
    if (GameObject* item = CarryStack(w.listCarry).pop()) world.destroy(*item);
  switch (c.then) {
    case Then::ServedElsewhere:
      EXPECT_TRUE(runUntil([&] { return !second.isFull; }, 30)) << "the second bed is served";
      EXPECT_TRUE(w.listCarry.empty());
      break;
    case Then::Binned:
      // Generous because of the row in which a bed still waits for a drug: there the syringe is
      // held through fifteen vain decisions before the walk to the bin begins.
      EXPECT_TRUE(runUntil([&] { return w.listCarry.empty(); }, 40)) << "held for good";
      EXPECT_GT(at(w).x, 6.0f) << "thrown at the bin";
      break;
    case Then::FetchedAgain:
      // Nobody else serves this bed, so it can only empty once the worker has gone to the station
      // for another syringe and come back.
      EXPECT_TRUE(runUntil([&] { return !first.isFull; }, 40)) << "the bed waits for ever";
      break;
  }
}

// The rows are named by index because GoogleTest allows only letters, digits and underscores in a
// parameter name, and the texts in `what` contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkerLostBedTest,
    ::testing::Values(LostBedCase{"another bed asks for the same item", true, Request::Syringer, false,
                                  Then::ServedElsewhere},
                      LostBedCase{"no bed is left occupied", true, std::nullopt, false, Then::Binned},
                      LostBedCase{"the only bed left asks for something else", true, Request::Drug, false,
                                  Then::Binned},
                      LostBedCase{"the item is gone and nobody else serves the bed", false, std::nullopt,
                                  true, Then::FetchedAgain}),
    [](const ::testing::TestParamInfo<LostBedCase>& info) { return std::to_string(info.index); });

TEST_F(WorkerTest, a_bin_met_on_the_way_takes_items_but_never_a_person) {
  struct Case {
    const char* kind;
    bool thrown;
  };
  const Case cases[] = {{"Syringer", true}, {"Pizza", true}, {"Person", false}};
  Block& room = area("Bins");
  float x = -9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each kind gets its own bin and worker, at x = -9, -3 and 3, so that a worker does not meet
    // the bin of another row.
    bin(room, x, 8);
    Worker& w = worker(room, {x, 0, 8}, std::string("Worker") + c.kind);
    if (std::string(c.kind) == "Person") {
      // The person is pushed by hand because give() turns the template's name into a carry kind,
      // and "Person" is a template shared by several kinds such as Person_Virus. The frame
      // beforehand lets the worker find its carry holder, which the push needs.
      frames(1);
      GameObject& person =
          CarryStack(w.listCarry).pushUpright(w.carryHolder.get(), *w.carryTemplate("Person"));
      person.setActive(true);
      w.carryType = Kind::Person_Virus;
    } else {
      give(w, c.kind);
    }
    // Entering the bin now: the agent was placed before its volume existed.
    w.gameObject().setPosition({x, 0, 12});
    frames(2);
    w.gameObject().setPosition({x, 0, 8});
    // The whole row ends before a worker's first decision at 1 s, so the throw comes from standing
    // in the bin and not from an errand to it.
    run(0.5);
    EXPECT_EQ(w.listCarry.empty(), c.thrown);
    x += 6;
  }
}

TEST_F(WorkerTest, a_worker_stepping_out_of_a_served_bed_halts_it_and_the_server_resumes_it) {
  Block& room = firstAidRoom();
  Bed& b = servedBed(room, "Bed1", BedType::Virus, 0, 6);
  frames(1);
  b.LayPerson();
  const std::string request = requestName(b);
  Worker& server = worker(room, {0, 0, 0}, "Server");
  give(server, request);
  ASSERT_TRUE(runUntil([&] { return b.isMedicating; }, 20));
  run(1.0);
  // The server's hands are emptied behind its back: the count it started goes on, but it could
  // not start another.
  if (GameObject* item = CarryStack(server.listCarry).pop()) world.destroy(*item);
  // The item is needed to start a service, not to keep it running. With the hands now empty, a
  // halted service stays halted, which lets the test observe it.
  ASSERT_TRUE(b.isMedicating);

  // The passer appears on the walk-to point, inside the bed's volume. The two frames let that
  // entry register, so that the jump to (5, 0, 0) counts as stepping out.
  Worker& passer = worker(room, {0, 0, 4.5f}, "Passer");
  frames(2);
  passer.gameObject().setPosition({5, 0, 0});
  run(3.0);
  EXPECT_FALSE(b.isMedicating) << "stepping out of the bed's volume halts its service, whoever runs it";
  EXPECT_FALSE(server.isMedicating);
  EXPECT_TRUE(b.isFull);
  const int kept = ServiceProgress::stored(world, b.progressKey());
  // Above 20 shows that the time already served was stored; below 100 shows that the service was
  // cut short and not completed.
  EXPECT_GT(kept, 20);
  EXPECT_LT(kept, 100) << "the bed keeps its progress";

  give(server, request);
  ASSERT_TRUE(runUntil([&] { return b.isMedicating; }, 0.1)) << "the server resumes it at its next step";
  // At least the kept value means that the service goes on from where it stopped and does not
  // start again from zero.
  EXPECT_GE(ServiceProgress::stored(world, b.progressKey()), kept);
  EXPECT_TRUE(runUntil([&] { return !b.isFull; }, 2.0));
}

TEST_F(WorkerTest, a_station_passed_on_a_later_errand_gives_nothing_though_it_was_the_last_one_visited) {
  Block& room = area("Ward");
  Bed& b = servedBed(room, "Bed1", BedType::Virus, 0, 6);
  // The station stands at z = 1.5, on the straight line x = 0 between the bed's walk-to point at z
  // = 4.5 and the later seat at z = -3. Moving any of the three would let the worker pass without
  // touching it.
  supply(room, "Syringer", 0, 1.5f);
  supply(room, "Drug", -8, 0);
  frames(1);
  b.LayPerson();
  b.requestType = Request::Syringer;
  Worker& w = worker(room, {4, 0, 0});
  ASSERT_TRUE(runUntil([&] { return !b.isFull; }, 30));
  // The next patient sits beyond the syringe station: the way there crosses it.
  seated(room, "Seat1", 0, -3, CustomerType::FirstAid);
  // Remembers a tool seen at any check during the walk. Looking at the hands only at the end would
  // miss one that had been picked up and lost again on the way.
  bool tookTool = false;
  ASSERT_TRUE(runUntil(
      [&] {
        tookTool = tookTool || w.carryType == Kind::Syringer;
        // Both parts are tested so that the wait ends with the patient really on the stack and not
        // merely with the carried kind set.
        return !w.listCarry.empty() && w.carryType == Kind::Person_Virus;
      },
      30));
  EXPECT_FALSE(tookTool) << "a tool nobody asks for would be held while any bed is occupied";
}

TEST_F(WorkerTest, a_worker_waits_at_a_seat_or_bed_it_cannot_use_until_someone_else_changes_it) {
  {
    SCOPED_TRACE("a seated customer of a type workers never lift");
    Block& room = area("Lobby");
    // A free bed is at hand, so the lack of one cannot be the reason the customer is left sitting.
    servedBed(room, "Bed1", BedType::Virus, 0, 6);
    SittingTrigger& chair = seated(room, "Seat1", 4, -4, CustomerType::FastFood);
    Worker& w = worker(room, {0, 0, 0});
    run(12.0);
    EXPECT_TRUE(chair.isActive);
    EXPECT_TRUE(w.listCarry.empty());
    EXPECT_LT(glm::distance(at(w), glm::vec2(4, -4)), 1.0f);
    // Frees the seat from outside, with no worker's help. The errand re-tests its target every 0.5
    // s, so 1.5 s is ample for it to end.
    chair.ServiceCustomerRequest(nullptr);
    run(1.5);
    EXPECT_TRUE(standingStill(w)) << "the seat freed: its errand ended";
  }
  {
    SCOPED_TRACE("a person carried to a free bed of another type");
    // The first block's worker and objects still exist, so this part has an area of its own and is
    // laid out around x = 10.
    Block& room = area("Ward");
    Bed& table = servedBed(room, "Table", BedType::Restaurant, 10, 6);
    SittingTrigger& chair = seated(room, "Seat1", 10, -4, CustomerType::FirstAid);
    Worker& w = worker(room, {10, 0, -4});
    run(0.2);
    ASSERT_EQ(carried(w), std::vector<std::string>{"Person"});
    EXPECT_FALSE(chair.isActive);
    // The table's walk-to point is 8.5 m from the seat. At 1 m/s, with a second before the first
    // decision, the worker arrives after about 9.5 s and then stands there for the rest of the
    // time.
    run(15.0);
    EXPECT_FALSE(table.isFull) << "a first-aid patient is never laid on a restaurant table";
    EXPECT_EQ(carried(w), std::vector<std::string>{"Person"});
    // A free bed draws the worker whatever its type; the type matters only when the person is to
    // be laid, so the worker ends up here with the patient still in its arms.
    EXPECT_LT(glm::distance(at(w), glm::vec2(10, 4.5f)), 1.0f) << "it waits at the table";
  }
}

}  // namespace
}  // namespace tw::staff_test
