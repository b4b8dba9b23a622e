// The simple worker: idle while nobody waits, a passport fetched and brought to a flagged
// customer's desk (resolving the case, paid silently), passports taken at any passport station,
// a spare passport binned, a desk with nothing to resolve passed by, and a desk with a case taking
// the passport of a runner sent to another.
#include "game/airport/worker_simple.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/business/registry.h"
#include "tests/game/airport/airport_world.h"

namespace tw::airport_test {
namespace {

class WorkerSimpleTest : public AirportWorld {
 protected:
  // The immigration area: the passport station on the west side, a bin on the east side.
  WorkerSimpleTest() : gate(immigration()) {
    supply(gate, "Passport", -8, -2);
    bin(gate, 8, -2);
  }

  Block& gate;
};

TEST_F(WorkerSimpleTest, standsIdleWhileNobodyWaitsAndDecidesAgainWhenSomeoneDoes) {
  Police& d = desk(gate, "Desk1", 0);
  WorkerSimple& w = runner(gate, {0, 0, -4});
  run(6.0);
  EXPECT_TRUE(w.listCarry.empty());
  EXPECT_TRUE(standingStill(w));
  EXPECT_LT(glm::distance(at(w), glm::vec2(0, -4)), 0.2f);
  EXPECT_TRUE(w.isFindingTargets) << "it keeps polling";
  flaggedAt(d);
  EXPECT_TRUE(runUntil([&] { return !w.listCarry.empty(); }, 15));
}

TEST_F(WorkerSimpleTest, bringsAPassportToTheFlaggedCustomersDeskWhichResolvesTheCase) {
  PlayerController& p = player();
  soundManager();
  MoneySounds sounds;
  Police& d = desk(gate, "Desk1", 2);
  WorkerSimple& w = runner(gate, {0, 0, -4});
  frames(1);
  Customer& c = flaggedAt(d);
  ASSERT_TRUE(runUntil([&] { return carried(w) == std::vector<std::string>{"Passport"}; }, 20));
  // The station is 12 m from the desk, walked at 1 m/s.
  ASSERT_TRUE(runUntil([&] { return !d.holdsSecurityCase(); }, 30));
  EXPECT_EQ(c.status, Customer::kNoIssue);
  EXPECT_FALSE(isWaiting(gate, c));
  EXPECT_TRUE(isFree(gate, d));
  run(1.0);
  EXPECT_TRUE(w.listCarry.empty()) << "the desk took the passport";
  EXPECT_GE(p.cashAmount, Police::kMinPay);
  EXPECT_LE(p.cashAmount, Police::kMaxPay);
  EXPECT_EQ(sounds.count(), 0) << "a case resolved by staff pays silently";
}

TEST_F(WorkerSimpleTest, aSparePassportGoesToTheBin) {
  WorkerSimple& w = runner(gate, {0, 0, -4});
  give(w, "Passport");
  ASSERT_TRUE(runUntil([&] { return w.listCarry.empty(); }, 20));
  EXPECT_LT(glm::distance(at(w), glm::vec2(8, -2)), 1.5f) << "thrown at the bin";
  run(3.0);
  EXPECT_TRUE(w.listCarry.empty()) << "and no new one fetched";
}

TEST_F(WorkerSimpleTest, takesPassportsAtAnyPassportStationItStandsIn) {
  WorkerSimple& w = runner(gate, {0, 0, 4});
  GameObject& second = volume("PassportTrigger", {0, 1, 4}, &gate.gameObject());
  world.createObject("Passport", &world.createObject("Objs", &second));
  EXPECT_TRUE(runUntil([&] { return carried(w) == std::vector<std::string>{"Passport"}; }, 3))
      << "nobody sent it there";
  EXPECT_EQ(w.carryType, WorkerSimple::CarryObjType::Passport);
}

TEST_F(WorkerSimpleTest, passesADeskWithNothingToResolveOnTheWayToItsCustomer) {
  Police& near = desk(gate, "Desk1", -2);
  Police& far = desk(gate, "Desk2", 6);
  WorkerSimple& w = runner(gate, {-2, 0, 7.5f});
  frames(1);
  give(w, "Passport");
  Customer& c = flaggedAt(far);
  // Standing in the first desk's volume, which has no case.
  run(0.5);
  EXPECT_TRUE(isFree(gate, near));
  ASSERT_TRUE(runUntil([&] { return !far.holdsSecurityCase(); }, 30)) << "it walks on";
  EXPECT_EQ(c.status, Customer::kNoIssue);
}

// A desk holding a case takes the passport of a runner that passes its staff side on the way to
// another desk's traveller: its own case is over at once, and the runner fetches a new passport
// for the traveller it set out for.
TEST_F(WorkerSimpleTest, aDeskHoldingACaseTakesThePassportOfARunnerPassingByForAnother) {
  PlayerController& p = player();
  soundManager();
  MoneySounds sounds;
  Police& near = desk(gate, "Desk1", -2);
  Police& far = desk(gate, "Desk2", 6);
  WorkerSimple& w = runner(gate, {-8, 0, 7.5f});
  frames(1);
  give(w, "Passport");
  Customer& farCase = flaggedAt(far);
  // On its way east along the desks' staff sides, before it reaches the first desk.
  ASSERT_TRUE(runUntil([&] { return at(w).x > -6; }, 10));
  Customer& nearCase = flaggedAt(near);
  ASSERT_TRUE(runUntil([&] { return !near.holdsSecurityCase(); }, 10));
  EXPECT_LT(at(w).x, 0.0f) << "taken at the desk it passed";
  EXPECT_EQ(nearCase.status, Customer::kNoIssue);
  EXPECT_TRUE(isFree(gate, near));
  EXPECT_TRUE(far.holdsSecurityCase());
  EXPECT_TRUE(isWaiting(gate, farCase));
  run(1.0);
  EXPECT_TRUE(w.listCarry.empty()) << "the desk took the passport";
  const int paidNear = p.cashAmount;
  EXPECT_GE(paidNear, Police::kMinPay);
  EXPECT_LE(paidNear, Police::kMaxPay);

  ASSERT_TRUE(runUntil([&] { return !far.holdsSecurityCase(); }, 60)) << "a second passport for the far desk";
  EXPECT_EQ(farCase.status, Customer::kNoIssue);
  EXPECT_TRUE(isFree(gate, far));
  EXPECT_EQ(sounds.count(), 0) << "cases resolved by staff pay silently";
}

// A runner whose carry holder lacks the "Passport" template would stand at the station for ever:
// the checker says so, and only then.
TEST_F(WorkerSimpleTest, theCheckerReportsARunnerWithoutAPassportTemplate) {
  const std::string missing = "the WorkerSimple's carry holder has no hidden template \"Passport\"";
  for (const bool withTemplate : {true, false}) {
    SCOPED_TRACE(withTemplate ? "with the template" : "without it");
    const std::vector<std::string> kinds =
        withTemplate ? std::vector<std::string>{"Passport"} : std::vector<std::string>{};
    WorkerSimple& w = agent<WorkerSimple>(gate, withTemplate ? "With" : "Without", {0, 0, -4}, kinds);
    std::vector<std::string> problems;
    w.checkContent(problems);
    EXPECT_EQ(std::count(problems.begin(), problems.end(), missing), withTemplate ? 0 : 1);
  }
}

}  // namespace
}  // namespace tw::airport_test
