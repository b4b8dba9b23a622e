// Officers at the ticket counter: the customer that reaches its own officer starts the check-in,
// 1.5 s of typing that pays 5 to 9 and sends the customer on in the step the officer is free
// again; other officers' desks are walked past; the player's carried items are left alone.
#include "game/business/officer.h"

#include <gtest/gtest.h>

#include <set>

#include "business_world.h"
#include "game/business/registry.h"
#include "game/kit/carry_stack.h"

namespace tw::business_test {
namespace {

// Drives officers and customers through a check-in and watches three things: the area's
// waitingOfficers list, the officer's currCustomer and the player's cash. An officer must leave
// waitingOfficers before its check-in and is back in it once the customer is resolved, so the
// tests wait on isFree to learn that a check-in is over. sendTo covers the whole route with the
// walk, while work skips the walk so that timing and pay can be measured alone. The constructor
// gives the spawner a lobby, where a checked-in customer goes if a seat is free.
class OfficerTest : public BusinessWorld {
 protected:
  OfficerTest() {
    counter = &area("Counter");
    lobby = &area("Lobby");
    spawner->checkinLobbyBlock = &*lobby;
  }

  // A customer beside the spawner sent to `o` as the spawner sends them: the officer taken off
  // the free officers first.
  Customer& sendTo(Officer& o, glm::vec3 from = kSpawn) {
    // Were the officer still listed here, isFree would be true from the start and a wait for the
    // end of the check-in would return at once.
    registry::remove(counter->waitingOfficers, &o);
    Customer& c = customerAt(from);
    c.Checkin(o);
    return c;
  }
  // Starts a check-in by hand, the officer taken off the free officers as the spawner would.
  void work(Officer& o, Customer& c) {
    registry::remove(counter->waitingOfficers, &o);
    o.Work(c);
  }
  bool isFree(const Officer& o) const { return registry::contains(counter->waitingOfficers, &o); }

  Block* counter = nullptr;
  Block* lobby = nullptr;
};

TEST_F(OfficerTest, anOfficerIsKnownByItsAreaAndNameAndStartsFree) {
  Officer& o = officer(*counter, "Desk1", 0);
  frames(1);
  // The key is the area's name, a space and the object's name. Customers carry the same string in
  // currentNavTarget while they are on their way to this officer.
  EXPECT_EQ(o.dataKey, "Counter Desk1");
  EXPECT_EQ(o.block.get(), counter);
  EXPECT_TRUE(isFree(o));
  EXPECT_EQ(o.GetAITarget(), o.gameObject().findChild("AI target"));
}

TEST_F(OfficerTest, theCustomerStartsItsCheckInAtItsOfficerAndIsSentOnWhenTheOfficerIsFree) {
  PlayerController& p = player();
  Officer& o = officer(*counter, "Desk1", 0);
  std::vector<SittingTrigger*> free = seats(*lobby, 1, 8);
  frames(1);
  Customer& c = sendTo(o);
  EXPECT_EQ(c.currentNavTarget, "Counter Desk1");

  ASSERT_TRUE(runUntil([&] { return c.isChecking; }, 10));
  const double arrived = world.time().time;
  EXPECT_TRUE(standing(c));
  EXPECT_TRUE(c.navObstacle->enabled());
  EXPECT_EQ(o.currCustomer.get(), &c);
  EXPECT_TRUE(o.anim->getBool("Work"));
  EXPECT_TRUE(o.typingFx->isPlaying());
  glm::vec3 toOfficer = o.gameObject().position() - c.gameObject().position();
  // Height is dropped so that just the heading counts. A dot product of unit vectors above 0.999
  // allows about 2.5 degrees of error.
  toOfficer.y = 0;
  EXPECT_GT(glm::dot(c.gameObject().forward(), glm::normalize(toOfficer)), 0.999f) << "faces the officer";
  frames(2);
  EXPECT_EQ(c.anim->currentStateName(), "Text");

  ASSERT_TRUE(runUntil([&] { return isFree(o); }, 2));
  const double resolved = world.time().time;
  EXPECT_GE(resolved - arrived, 1.5 - 1e-9);
  // The lower bound proves the typing is not cut short. The upper one leaves four frames of slack,
  // since the arrival and the end are both noticed at frame boundaries.
  EXPECT_LT(resolved - arrived, 1.5 + 4 * kFrame);
  // Sent on in the same step in which the officer is free again.
  EXPECT_TRUE(c.isActive);
  EXPECT_EQ(c.currentNavTarget, free[0]->dataKey) << "no hair-wash room: to the lobby";
  EXPECT_TRUE(c.myAgent->enabled());
  EXPECT_EQ(o.currCustomer.get(), nullptr);
  EXPECT_FALSE(o.isMissingPartport);
  EXPECT_TRUE(counter->waitingCustomers.empty());
  EXPECT_FALSE(o.anim->getBool("Work"));
  EXPECT_FALSE(o.typingFx->isPlaying());
  EXPECT_TRUE(o.psMoney->isPlaying());
  EXPECT_GE(p.cashAmount, 1) << "paid through the player's GetCash, a unit at a time";
  // The first unit has arrived by the time the officer is free, but the rest is still coming in,
  // so the full amount of 5 to 9 can be checked after this wait and not before.
  run(0.5);
  EXPECT_GE(p.cashAmount, 5);
  EXPECT_LE(p.cashAmount, 9);
}

TEST_F(OfficerTest, aCustomerWalksPastOtherDesksAndAfterItsCheckInEveryDeskOnlyMakesItTalk) {
  // Desk A stands on the way to desk B, and the lobby lies behind desk A.
  Officer& a = officer(*counter, "DeskA", 0);
  Officer& b = officer(*counter, "DeskB", 0);
  b.gameObject().setPosition({0, 0, 4});
  SittingTrigger& s = seat(*lobby, "Seat1", 0, -6);
  frames(1);
  Customer& c = sendTo(b);
  // Desk B is at z = 4, so a customer that has come past z = -1 without checking has been let
  // through by desk A.
  ASSERT_TRUE(runUntil([&] { return c.gameObject().position().z > -1; }, 10));
  EXPECT_FALSE(c.isChecking) << "walked on through desk A's reception";
  EXPECT_EQ(a.currCustomer.get(), nullptr);
  ASSERT_TRUE(runUntil([&] { return c.isChecking; }, 5));
  EXPECT_EQ(b.currCustomer.get(), &c);

  ASSERT_TRUE(runUntil([&] { return c.currentNavTarget == s.dataKey; }, 2));
  // The trigger may be consumed within a frame and the state may be short, so both are polled at
  // each step and remembered until the customer has walked back beyond z = -2.5 towards its seat
  // at z = -6.
  bool talked = false;
  ASSERT_TRUE(runUntil(
      [&] {
        talked = talked || c.anim->isTriggerSet("Text") || c.anim->currentStateName() == "Text";
        return c.gameObject().position().z < -2.5f;
      },
      10));
  EXPECT_TRUE(talked) << "desk A's reception fired \"Text\"";
  EXPECT_EQ(a.currCustomer.get(), nullptr);
  EXPECT_TRUE(isFree(a));
  EXPECT_TRUE(c.myAgent->enabled()) << "and did not stop it";
}

// The set must equal 5 to 9 exactly, so an amount outside the range fails and so does one that
// never turns up. That is why there are 40 rounds: with equal odds, a given amount would be missed
// with a chance of 0.8 to the 40th, about 0.0001.
TEST_F(OfficerTest, anOfficerChecksInOneCustomerEvery15sPayingFiveToNineEachTime) {
  PlayerController& p = player();
  Officer& o = officer(*counter, "Desk1", 0);
  frames(1);
  std::set<int> paid;
  for (int i = 0; i < 40; ++i) {
    Customer& c = customerAt({0, 0, -1.5f});
    const int before = p.cashAmount;
    const double start = world.time().time;
    work(o, c);
    ASSERT_TRUE(runUntil([&] { return isFree(o); }, 2));
    EXPECT_GE(world.time().time - start, 1.5 - 1e-9);
    // The pay has to be complete before the difference is taken, or its last units would be
    // counted in the next round.
    run(0.5);
    paid.insert(p.cashAmount - before);
    world.destroy(c.gameObject());
  }
  EXPECT_EQ(paid, (std::set<int>{5, 6, 7, 8, 9}));
}

// The typing is 1.5 s of game time at any frame rate: at 30 frames a second a 0.05 s step cannot
// end before the second frame after it began, and counting steps would make it 2 s.
class OfficerPace : public OfficerTest, public ::testing::WithParamInterface<double> {};

// The walk is left out by starting the check-in by hand, and three in a row show that the timing
// holds for later customers as well as the first.
TEST_P(OfficerPace, aCheckInTakes15sAtThisFrameRate) {
  const double dt = 1.0 / GetParam();
  Officer& o = officer(*counter, "Desk1", 0);
  frames(1, dt);
  for (int i = 0; i < 3; ++i) {
    Customer& c = customerAt({0, 0, -1.5f});
    const double start = world.time().time;
    work(o, c);
    ASSERT_TRUE(runUntil([&] { return isFree(o); }, 3, dt));
    // One frame of tolerance is enough to catch step counting: 30 steps of 0.05 s, each rounded up
    // to whole frames, would take 2 s at 30 frames a second and 1.8 s at 50.
    EXPECT_NEAR(world.time().time - start, 1.5, dt + 1e-9) << "check-in " << i;
    run(0.5, dt);
    world.destroy(c.gameObject());
  }
}

// Test names may not contain a dot, so the rate is cast to int before it is turned into text.
INSTANTIATE_TEST_SUITE_P(FrameRates, OfficerPace, ::testing::Values(30.0, 60.0, 50.0), [](const auto& info) {
  return std::to_string(static_cast<int>(info.param)) + "fps";
});

TEST_F(OfficerTest, theOfficersOwnCheckInLeavesWhatThePlayerCarries) {
  PlayerController& p = player();
  Officer& o = officer(*counter, "Desk1", 0);
  soundManager();
  frames(1);
  GameObject& log = CarryStack(p.listCarry).push(p.carryHolder.get(), *p.carryTemplate("Wood"));
  log.setActive(true);
  // A Ref turns false once its object is destroyed, so this shows that the log itself survives,
  // not just that the list still has one entry.
  Ref<GameObject> carried(&log);
  Customer& c = customerAt({0, 0, -1.5f});
  MoneySounds sounds;
  work(o, c);
  ASSERT_TRUE(runUntil([&] { return o.currCustomer.get() == nullptr; }, 2));
  run(0.5);
  EXPECT_EQ(p.listCarry.size(), 1u);
  EXPECT_TRUE(carried);
  EXPECT_GT(sounds.count(), 0) << "the officer's own check-in pays with money sounds";
}

// The first resolve has already cleared currCustomer, so the repeated call must neither pay again
// nor list the officer twice. A double entry would let two customers be sent to one desk.
TEST_F(OfficerTest, aSecondResolveForTheSameCustomerDoesNothing) {
  PlayerController& p = player();
  Officer& o = officer(*counter, "Desk1", 0);
  frames(1);
  Customer& c = customerAt({0, 0, -1.5f});
  work(o, c);
  ASSERT_TRUE(runUntil([&] { return isFree(o); }, 2));
  run(0.5);
  const int cash = p.cashAmount;
  o.ResolveIssue(nullptr);
  run(0.5);
  EXPECT_EQ(p.cashAmount, cash);
  EXPECT_EQ(counter->waitingOfficers.size(), 1u);
}

TEST_F(OfficerTest, aCancelledCheckInKeepsTheCustomerAndTheOfficerBusy) {
  PlayerController& p = player();
  Officer& o = officer(*counter, "Desk1", 0);
  frames(1);
  Customer& c = sendTo(o, {0, 0, -1.5f});
  ASSERT_TRUE(runUntil([&] { return c.isChecking; }, 2));
  // Cancelled 0.5 s into the 1.5 s of typing. The 3 s that follow are far more than the remainder,
  // so a check-in that was still running would have paid and freed the officer by then.
  run(0.5);
  o.CancelWork();
  EXPECT_FALSE(o.typingFx->isPlaying());
  run(3);
  EXPECT_EQ(o.currCustomer.get(), &c);
  EXPECT_FALSE(isFree(o));
  EXPECT_FALSE(c.isActive);
  EXPECT_EQ(p.cashAmount, 0);
}

// --- Where the checked-in customer goes ------------------------------------------------------

struct AfterCheckinCase {
  // When sentToLobby and leaving are both false, the customer does neither: it has no nav target
  // and stays, which is the outcome for a full gate without a lobby seat.
  SpawnManager::AfterCheckin after;
  bool lobbySeat;
  bool gate;  // an immigration area without a free desk
  bool sentToLobby;
  bool leaving;
};
// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in its
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const AfterCheckinCase& c, std::ostream* os) {
  *os << describeEnum(c.after).nameOf(static_cast<int>(c.after)).value_or("?")
      << (c.lobbySeat ? ", a lobby seat" : "") << (c.gate ? ", a full gate" : "");
}

class AfterCheckin : public OfficerTest, public ::testing::WithParamInterface<AfterCheckinCase> {};

TEST_P(AfterCheckin, theSpawnersChoiceSaysWhereTheCheckedInCustomerGoes) {
  const AfterCheckinCase c = GetParam();
  spawner->afterCheckin = c.after;
  // The fixture's constructor has already set the lobby, so the cases without a seat take it away
  // again. The immigration area starts unset and is added just for the gate cases.
  if (!c.lobbySeat) spawner->checkinLobbyBlock = nullptr;
  if (c.gate) spawner->immigrationBlock = &area("Immigration");
  Officer& o = officer(*counter, "Desk1", 0);
  if (c.lobbySeat) seat(*lobby, "Seat1", 0, 8);
  frames(1);
  Customer& customer = customerAt({0, 0, -1.5f});
  work(o, customer);
  ASSERT_TRUE(runUntil([&] { return isFree(o); }, 2));
  EXPECT_EQ(customer.currentNavTarget, c.sentToLobby ? "Lobby Wing Seat1" : "");
  EXPECT_EQ(customer.isLeaving(), c.leaving);
}

// The rows pair each choice with what is available. A lobby seat wins even when the gate is full,
// and the customer leaves when there is neither a seat nor a gate.
INSTANTIATE_TEST_SUITE_P(
    Choices, AfterCheckin,
    ::testing::Values(
        AfterCheckinCase{SpawnManager::AfterCheckin::HairWash, true, false, true, false},
        AfterCheckinCase{SpawnManager::AfterCheckin::HairWash, false, false, false, true},
        AfterCheckinCase{SpawnManager::AfterCheckin::ImmigrationGateOrLobby, true, true, true, false},
        AfterCheckinCase{SpawnManager::AfterCheckin::ImmigrationGateOrLobby, false, true, false, false},
        AfterCheckinCase{SpawnManager::AfterCheckin::ImmigrationGateOrLobby, false, false, false, true}));

}  // namespace
}  // namespace tw::business_test
