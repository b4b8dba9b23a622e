// Immigration desks: a free desk registered under its key, a customer walking to a free desk and
// inspected there for 2 s, the draw that flags one customer in five, where customers go without
// a free desk, and a flagged case resolved by a passport brought by the player.
#include "game/business/police.h"

#include <gtest/gtest.h>

#include "game/business/registry.h"
#include "tests/game/airport/airport_world.h"

namespace tw::airport_test {
namespace {

class PoliceTest : public AirportWorld {
 protected:
  PoliceTest() : gate(immigration()) {}

  // A desk's customer: a copy beside the spawner taking the gate route as an officer sends it.
  Customer& sentToTheGate() {
    Customer& c = customerAt(kSpawn);
    frames(1);
    c.GoToImmigrationGateOrCheckinLobby();
    return c;
  }

  Block& gate;
};

TEST_F(PoliceTest, aDeskIsKnownByItsAreaAndNameAndStartsFree) {
  Police& d = desk(gate, "Desk1", 0);
  frames(1);
  EXPECT_EQ(d.dataKey, "Immigration Desk1");
  EXPECT_TRUE(isFree(gate, d));
  EXPECT_FALSE(d.holdsSecurityCase());
}

TEST_F(PoliceTest, aCustomerWalksToAFreeDeskAndIsInspectedThereForTwoSeconds) {
  Police& d = desk(gate, "Desk1", 3);
  frames(1);
  Customer& c = sentToTheGate();
  EXPECT_EQ(c.currentNavTarget, d.dataKey);
  EXPECT_FALSE(isFree(gate, d)) << "reserved while the customer walks to it";
  ASSERT_TRUE(runUntil([&] { return d.typingFx->isPlaying(); }, 20));
  EXPECT_TRUE(standing(c));
  EXPECT_LT(glm::distance(c.gameObject().position(), d.GetAITarget()->position()), 1.0f);
  run(1.9);
  EXPECT_TRUE(d.typingFx->isPlaying()) << "still inspecting";
  EXPECT_FALSE(c.isActive);
  run(0.2);
  EXPECT_FALSE(d.typingFx->isPlaying());
  EXPECT_TRUE(c.isActive);
  EXPECT_NE(isFree(gate, d), d.holdsSecurityCase()) << "free again unless it flagged the customer";
}

// The inspection's end for one draw from 1 to 100: what becomes of the customer and the desk.
struct Draw {
  int draw;
  bool flags;
};

class PoliceDraw : public PoliceTest, public ::testing::WithParamInterface<Draw> {};

TEST_P(PoliceDraw, aDrawOfTwentyOrLessFlagsTheCustomerAndKeepsTheDesk) {
  Police& d = desk(gate, "Desk1", 0);
  frames(1);
  registry::remove(gate.waitingPolices, &d);
  Customer& c = customerAt(d.GetAITarget()->position());
  frames(1);
  d.Judge(c, GetParam().draw);
  frames(1);
  const bool flagged = GetParam().flags;
  EXPECT_TRUE(c.isActive);
  EXPECT_EQ(c.status, flagged ? Police::kSecurityStatus : Customer::kNoIssue);
  EXPECT_EQ(c.customerType == CustomerType::Security, flagged);
  EXPECT_EQ(c.myPolice.get() == &d, flagged);
  EXPECT_EQ(c.issueTypeRoot->findChild("Security")->activeSelf(), flagged);
  EXPECT_EQ(isWaiting(gate, c), flagged);
  EXPECT_EQ(d.holdsSecurityCase(), flagged);
  EXPECT_EQ(isFree(gate, d), !flagged);
  // Without a services area, a customer waved through goes to an exit.
  EXPECT_EQ(c.isLeaving(), !flagged);
}

INSTANTIATE_TEST_SUITE_P(Draws, PoliceDraw,
                         ::testing::Values(Draw{1, true}, Draw{20, true}, Draw{21, false}, Draw{100, false}),
                         [](const auto& info) { return "draw" + std::to_string(info.param.draw); });

TEST_F(PoliceTest, aboutOneCustomerInFiveIsFlaggedOverManyInspections) {
  Police& d = desk(gate, "Desk1", 0);
  frames(1);
  constexpr int kInspections = 400;
  int flagged = 0;
  for (int i = 0; i < kInspections; ++i) {
    Customer& c = customerAt(d.GetAITarget()->position());
    registry::remove(gate.waitingPolices, &d);
    d.Work(c);
    run(Police::kInspection + 0.1);
    ASSERT_FALSE(d.typingFx->isPlaying());
    if (d.holdsSecurityCase()) {
      ++flagged;
      d.ResolveIssue(nullptr);
    }
    world.destroy(c.gameObject());
  }
  // 400 draws at 20 %: the count lies within about three standard deviations (8) of 80.
  EXPECT_GT(flagged, 56);
  EXPECT_LT(flagged, 104);
  EXPECT_TRUE(isFree(gate, d));
  // The desk's own count for a run's report says the same.
  EXPECT_EQ(d.inspections, kInspections);
  EXPECT_EQ(d.flagged, flagged);
  EXPECT_EQ(d.resolved, flagged);
}

TEST_F(PoliceTest, withoutAFreeDeskTheCustomerTakesALobbySeatAndWithoutALobbyWaitsForADesk) {
  Police& d = desk(gate, "Desk1", 3);
  Block& lobby = area("Lobby");
  spawner->checkinLobbyBlock = &lobby;
  SittingTrigger& s = seat(lobby, "Seat1", -6, -4);
  frames(1);
  registry::remove(gate.waitingPolices, &d);
  Customer& toLobby = sentToTheGate();
  EXPECT_EQ(toLobby.currentNavTarget, s.dataKey);

  // The lobby full as well: the customer waits for a desk rather than leaving.
  Customer& waiting = sentToTheGate();
  run(2.0);
  EXPECT_TRUE(waiting.currentNavTarget.empty());
  EXPECT_FALSE(waiting.isLeaving());
  registry::append(gate.waitingPolices, Ref<Police>(&d));
  run(1.0);
  EXPECT_EQ(waiting.currentNavTarget, d.dataKey);
}

TEST_F(PoliceTest, aLobbyTravellerGoesToTheFirstDeskThatFreesUp) {
  spawner->afterCheckin = SpawnManager::AfterCheckin::ImmigrationGateOrLobby;
  Police& d = desk(gate, "Desk1", 3);
  Block& lobby = area("Lobby");
  spawner->checkinLobbyBlock = &lobby;
  SittingTrigger& s = seat(lobby, "Seat1", -6, -4);
  frames(1);
  registry::remove(gate.waitingPolices, &d);
  s.SitDown();
  run(5.0);
  EXPECT_TRUE(s.isActive) << "it waits while every desk is taken";
  registry::append(gate.waitingPolices, Ref<Police>(&d));
  ASSERT_TRUE(runUntil([&] { return !s.person->activeSelf(); }, 1.0));
  EXPECT_TRUE(runUntil([&] { return d.typingFx->isPlaying(); }, 20)) << "and is inspected there";
}

TEST_F(PoliceTest, theOfficerSendsItsCheckedInCustomerToAFreeDesk) {
  Block& counter = area("Counter");
  spawner->ticketCounterBlock = &counter;
  spawner->afterCheckin = SpawnManager::AfterCheckin::ImmigrationGateOrLobby;
  Officer& o = officer(counter, "Clerk", -4);
  Police& d = desk(gate, "Desk1", 4);
  frames(1);
  registry::remove(counter.waitingOfficers, &o);
  Customer& c = customerAt(kSpawn);
  frames(1);
  c.Checkin(o);
  ASSERT_TRUE(runUntil([&] { return c.currentNavTarget == d.dataKey; }, 20));
  EXPECT_TRUE(runUntil([&] { return d.typingFx->isPlaying(); }, 20)) << "and is inspected there";
}

TEST_F(PoliceTest, aPassportResolvesTheFlaggedCaseAndTheDeskIsFreeAndPaysAgain) {
  PlayerController& p = player();
  soundManager();
  MoneySounds sounds;
  Block& firstAid = area("FirstAid");
  spawner->firstAidBlock = &firstAid;
  SittingTrigger& s = seat(firstAid, "Seat1", -6, -4);
  Police& d = desk(gate, "Desk1", 0);
  frames(1);
  Customer& c = flaggedAt(d);
  ASSERT_TRUE(isWaiting(gate, c));

  d.ResolveIssue(nullptr);
  EXPECT_EQ(c.status, Customer::kNoIssue);
  EXPECT_FALSE(c.issueTypeRoot->findChild("Security")->activeSelf());
  EXPECT_EQ(c.myPolice.get(), nullptr);
  EXPECT_FALSE(isWaiting(gate, c));
  EXPECT_TRUE(isFree(gate, d));
  EXPECT_FALSE(d.holdsSecurityCase());
  EXPECT_EQ(c.currentNavTarget, s.dataKey) << "on to the services area";
  run(0.5);
  EXPECT_GE(p.cashAmount, Police::kMinPay);
  EXPECT_LE(p.cashAmount, Police::kMaxPay);
  EXPECT_GT(sounds.count(), 0) << "the player's passport pays with a sound";

  const int paid = p.cashAmount;
  d.ResolveIssue(nullptr);
  EXPECT_EQ(p.cashAmount, paid) << "nothing to resolve a second time";
  EXPECT_EQ(registry::count(gate.waitingPolices), 1u);
  EXPECT_EQ(d.resolved, 1);
}

TEST_F(PoliceTest, thePlayerResolvesTheCaseByStandingAtTheDeskForOneAndAHalfSeconds) {
  PlayerController& p = walkingPlayer();
  Police& d = desk(gate, "Desk1", 0);
  frames(1);
  const glm::vec3 staffSide =
      d.gameObject().findChild(Police::kOfficerTrigger)->position() - glm::vec3(0, 1, 0);
  walkTo(staffSide);
  run(2.0);
  Customer& c = flaggedAt(d);
  run(1.0);
  walkTo(kPlayerSpot);
  run(1.0);
  EXPECT_TRUE(d.holdsSecurityCase()) << "stepping off before 1.5 s hands nothing over";

  walkTo(staffSide);
  run(1.3);
  EXPECT_TRUE(d.holdsSecurityCase());
  run(0.4);
  EXPECT_FALSE(d.holdsSecurityCase());
  EXPECT_EQ(c.status, Customer::kNoIssue);
  EXPECT_TRUE(isFree(gate, d));
  run(0.5);
  EXPECT_GE(p.cashAmount, Police::kMinPay);
}

// The spawner's longest stand, for a run's report: a traveller waiting at its desk with its case
// is where it should be; one standing for want of a desk is not.
TEST_F(PoliceTest, theLongestStandCountsATravellerLeftWithoutADeskNotACaseAtItsDesk) {
  Police& d = desk(gate, "Desk1", 0);
  frames(1);
  flaggedAt(d);
  run(10.0);
  EXPECT_LT(spawner->longestStand, 2.0);
  Customer& waiting = sentToTheGate();
  run(6.0);
  EXPECT_TRUE(waiting.currentNavTarget.empty()) << "no free desk and no lobby";
  EXPECT_GE(spawner->longestStand, 4.0);
  EXPECT_LE(spawner->longestStand, 6.5);
}

TEST_F(PoliceTest, aFlaggedCustomerThatGoesLeavesTheDeskFreeOnceResolved) {
  PlayerController& p = player();
  Police& d = desk(gate, "Desk1", 0);
  frames(1);
  Customer& c = flaggedAt(d);
  world.destroy(c.gameObject());
  frames(1);
  EXPECT_EQ(registry::count(gate.waitingCustomers), 0u);
  d.ResolveIssue(nullptr);
  EXPECT_TRUE(isFree(gate, d));
  EXPECT_EQ(p.cashAmount, 0);
}

}  // namespace
}  // namespace tw::airport_test
