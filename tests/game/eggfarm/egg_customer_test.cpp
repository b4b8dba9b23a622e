// Egg customers, walking for real: the walk to a spot and the stop there, taking eggs off the
// shelf one every 0.16 s onto the customer's stack, waiting for more, the checkout at 70 %
// speed, the payment by egg level on crossing the pay point, and the removal at the exit.
#include "game/eggfarm/egg_customer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "egg_customer_fixture.h"
#include "engine/store/pref_store.h"
#include "engine/tween/tweens.h"

namespace tw::customers_test {
namespace {

// The manager keeps sending customers while a spot is free, so most tests build a shelf with one
// spot: its reservation holds back a second customer until the first has paid. Tests then hold on
// to the first customer, since others may follow later.
class CustomerTest : public CustomerWorld {
 protected:
  static std::string amount(const EggCustomer& c) { return c.amountText->text; }
  static std::string state(const EggCustomer& c) { return c.anim->currentStateName(); }
  // Gives a test the collider to pass to OnTriggerEnter by hand, so it can fake a crossing without
  // walking the customer there.
  BoxCollider& colliderOf(GameObject& o) { return *o.getComponent<BoxCollider>(); }
  // The customer has all its eggs and is on its way out.
  static bool checkedOut(const EggCustomer& c) { return !c.info->activeSelf() && c.count > 0; }
};

// --- Walking in ------------------------------------------------------------------------------

TEST_F(CustomerTest, aCustomerWalksToItsSpotStopsThereFacingTheShelfAndShowsItsRequest) {
  ShelfBox& s = shelf("Shelf1", 0, 1);
  GameObject& spot = *s.gameObject().findChild("Spot1");
  // No wanted amount is passed, so the request stays the one the customer drew itself.
  EggCustomer& c = firstCustomer();
  EXPECT_GE(c.requestEggAmount, 5);
  EXPECT_LE(c.requestEggAmount, 7);
  EXPECT_FLOAT_EQ(c.myAgent->speed, 1.5f);
  EXPECT_EQ(spotOf(c), &spot);
  EXPECT_FALSE(isFree(spot)) << "the spot is reserved from the moment it is chosen";
  EXPECT_TRUE(c.myAgent->enabled());
  EXPECT_FALSE(c.navObstacle->enabled());
  frames(2);
  EXPECT_EQ(state(c), "Run");

  ASSERT_TRUE(runUntil([&] { return atSpot(c); }, 10));
  frames(2);
  EXPECT_TRUE(c.navObstacle->enabled()) << "the others walk around a standing customer";
  EXPECT_EQ(state(c), "Idle");
  EXPECT_TRUE(c.info->activeSelf());
  EXPECT_EQ(amount(c), "0/" + std::to_string(c.requestEggAmount));
  glm::vec3 toShelf = s.gameObject().position() - c.gameObject().position();
  // The height difference is dropped so that only the heading counts. A dot product above 0.999
  // allows about 2.5 degrees of error.
  toShelf.y = 0;
  EXPECT_GT(glm::dot(c.gameObject().forward(), glm::normalize(toShelf)), 0.999f);
  EXPECT_NEAR(c.gameObject().forward().y, 0.0f, 1e-5f) << "upright";
  // The way in from z = -10 to the spot at z = -1.5 leads through the pay point at z = -6, so the
  // trigger does fire before there is anything to pay for.
  EXPECT_EQ(pile->count, 0) << "crossing the pay point on the way in, with no eggs, pays nothing";
  EXPECT_FALSE(isFree(spot)) << "and gives nothing back";

  run(10);
  EXPECT_TRUE(atSpot(c)) << "at an empty shelf a customer waits as long as the game runs";
  EXPECT_EQ(c.count, 0);
}

TEST_F(CustomerTest, aCustomerWantsFiveSixOrSevenEggs) {
  std::multiset<int> requests;
  for (int i = 0; i < 60; ++i) {
    manager->SpawnCustomer();
    // A customer draws its request in its first frame. There is no shelf and so no free spot,
    // which keeps the manager's own tick at 0.5 s from adding anyone to the 60.
    frames(1);
  }
  for (const EggCustomer* c : customers()) requests.insert(c->requestEggAmount);
  ASSERT_EQ(requests.size(), 60u);
  // With 60 draws from three about equally likely values, missing one of them by chance is
  // practically impossible.
  EXPECT_EQ(std::set<int>(requests.begin(), requests.end()), (std::set<int>{5, 6, 7}));
}

// --- Taking eggs -----------------------------------------------------------------------------

class TakingEggs : public CustomerTest, public ::testing::WithParamInterface<double> {};

TEST_P(TakingEggs, aCustomerTakesWhatItWantsOneEggEvery016sOntoItsStackAndChecksOut) {
  const double dt = GetParam();
  ShelfBox& s = shelf("Shelf1", 0, 1, {1, 1, 2, 2, 3, 3, 3, 3, 2, 2, 1, 1});
  EggCustomer& c = firstCustomer(6, dt);
  ASSERT_TRUE(runUntil([&] { return atSpot(c); }, 10, dt));
  EXPECT_FALSE(c.anim->getBool("Carry"));

  std::vector<double> taken;
  int shelfCount = s.count;
  ASSERT_TRUE(runUntil(
      [&] {
        // A drop in the shelf's count is noted once per frame, however large it is. Two eggs taken
        // in the same frame would leave fewer than six times and fail the size check below.
        if (s.count < shelfCount) taken.push_back(world.time().time);
        shelfCount = s.count;
        return checkedOut(c);
      },
      5, dt));
  // Read before the two extra frames, which would otherwise lengthen the measured delay after the
  // last egg.
  const double checkoutAt = world.time().time;
  frames(2, dt);

  EXPECT_EQ(c.count, 6);
  EXPECT_EQ(s.count, 6) << "never an egg more than wanted";
  ASSERT_EQ(c.listCarry.size(), 6u);
  ASSERT_EQ(taken.size(), 6u);
  for (std::size_t i = 1; i < taken.size(); ++i) {
    // A take falls on the first frame at or after 0.16 s, so a gap may be up to one frame longer:
    // at 0.05 s per frame it is four frames, 0.2 s. The 1e-9 absorbs rounding in the summed times.
    EXPECT_GE(taken[i] - taken[i - 1], 0.16 - 1e-9);
    EXPECT_LT(taken[i] - taken[i - 1], 0.16 + dt + 1e-9);
  }
  // The last egg may still be in the air when the taking ends; the customer goes once it has
  // landed, not a whole wait for eggs later.
  EXPECT_LE(checkoutAt - taken.back(), 0.16 + 2 * dt + 1e-9) << "checks out right after the last egg";
  const GameObject& tmpl = *c.carryHolder->findChild("Egg");
  // Eggs leave the shelf from its top, so this is the end of the shelf's list read backwards: 1,
  // 1, 2, 2, 3, 3.
  const int expectedLevels[] = {1, 1, 2, 2, 3, 3};  // the shelf's top eggs, top first
  for (std::size_t i = 0; i < c.listCarry.size(); ++i) {
    const GameObject& egg = *c.listCarry[i];
    EXPECT_EQ(egg.parent(), c.carryHolder.get());
    EXPECT_TRUE(egg.activeSelf());
    EXPECT_EQ(egg.getComponent<Egg>()->level, expectedLevels[i]) << "egg " << i;
    // Each egg lies 0.17 above the one before, measured from the hidden template egg, which puts
    // the sixth 0.85 above it.
    EXPECT_NEAR(egg.localPosition().y - tmpl.localPosition().y, 0.17f * static_cast<float>(i), 1e-5f);
    EXPECT_EQ(egg.localScale(), tmpl.localScale());
    // Angles may come back as 0 to 360, so the difference is folded to within 180 degrees either
    // way: 350 becomes -10 and passes the 15 degree limit.
    const float yaw = std::remainder(egg.localEulerAngles().y - tmpl.localEulerAngles().y, 360.0f);
    EXPECT_LE(std::abs(yaw), 15.0f + 1e-3f);
  }
  EXPECT_EQ(amount(c), "6/6");
  EXPECT_TRUE(c.anim->getBool("Carry"));
  EXPECT_NEAR(c.myAgent->speed, 1.05f, 1e-5f) << "70 % of the start speed";
  EXPECT_TRUE(c.myAgent->enabled());
  EXPECT_FALSE(c.navObstacle->enabled());
  EXPECT_LT(glm::distance(c.myAgent->destination(), kExit), 0.3f);
  // The count goes down at the checkout, while the customer is still walking in the farm, and not
  // at its removal.
  EXPECT_EQ(manager->spawnCount, 0) << "the checkout ends the customer's count";
  // Six eggs left on the shelf and six on the stack. An egg object that outlived its flight from
  // shelf to stack would make it thirteen.
  EXPECT_EQ(world.findObjectsOfType<Egg>().size(), 6u + 6u) << "no flying egg is left over";
}

// At 30 and 20 frames per second an egg lands in the frame of the next take, after it.
INSTANTIATE_TEST_SUITE_P(FrameRates, TakingEggs, ::testing::Values(1.0 / 60, 1.0 / 30, 0.02, 0.05));

TEST_F(CustomerTest, aCustomerWantingSixAtAShelfWithFourTakesFourWaitsAndTakesTheRestAsEggsArrive) {
  ShelfBox& s = shelf("Shelf1", 0, 1, {1, 1, 1, 1});
  EggCustomer& c = firstCustomer(6);
  ASSERT_TRUE(runUntil([&] { return c.count == 4; }, 12));
  // Long enough for several looks at the empty shelf, so the customer must survive repeated
  // failures to find an egg without leaving or changing its count.
  run(3);
  EXPECT_EQ(c.count, 4);
  EXPECT_EQ(amount(c), "4/6");
  EXPECT_TRUE(atSpot(c));
  EXPECT_TRUE(c.info->activeSelf()) << "still waiting";
  EXPECT_EQ(s.count, 0);

  // One egg more than the two still wanted, so taking too many would show as an empty shelf.
  for (int i = 0; i < 3; ++i) s.AddToLast(2);
  ASSERT_TRUE(runUntil([&] { return checkedOut(c); }, 1.5)) << "tested every second";
  EXPECT_EQ(c.count, 6);
  EXPECT_EQ(amount(c), "6/6");
  EXPECT_EQ(s.count, 1);
  EXPECT_NEAR(c.myAgent->speed, 1.05f, 1e-5f);
}

TEST_F(CustomerTest, twoCustomersAtOneShelfShareItsEggsWithoutTakingOneTwice) {
  ShelfBox& s = shelf("Shelf1", 0, 2, std::vector<int>(12, 1));
  EggCustomer& first = firstCustomer(6);
  ASSERT_TRUE(runUntil([&] { return customers().size() == 2; }, 4));
  // The second customer draws its own request in this frame. Setting the 6 any earlier would be
  // overwritten by that draw.
  frames(1);
  // The order of the list is not relied on; the second customer is whichever is not the first.
  EggCustomer* second = customers()[0] == &first ? customers()[1] : customers()[0];
  second->requestEggAmount = 6;
  ASSERT_TRUE(runUntil([&] { return checkedOut(first) && checkedOut(*second); }, 20));
  // The shelf holds exactly the 6 + 6 eggs wanted. Checking counts, stacks and shelf together
  // shows an egg that was counted for both customers or lost on the way.
  EXPECT_EQ(first.count + second->count, 12);
  EXPECT_EQ(first.listCarry.size() + second->listCarry.size(), 12u);
  EXPECT_EQ(s.count, 0);
}

// --- Paying and leaving ----------------------------------------------------------------------

struct Purchase {
  std::vector<int> levels;  // the shelf's eggs, bottom to top
  // Up to level 3 an egg brings its level in bills, so 1, 1, 3 gives 5. The case 4, 5, 1 gives 7
  // and not 10, as its two highest eggs bring 6 between them.
  int bills;
};
void PrintTo(const Purchase& p, std::ostream* os) { *os << ::testing::PrintToString(p.levels); }

class Paying : public CustomerTest, public ::testing::WithParamInterface<Purchase> {};

TEST_P(Paying, onTheWayOutTheCustomerPaysOneBillPerCashUnitFreesItsSpotAndGoesAtTheExit) {
  const Purchase p = GetParam();
  ShelfBox& s = shelf("Shelf1", 0, 1, p.levels);
  GameObject& spot = *s.gameObject().findChild("Spot1");
  // The customer wants exactly what the shelf holds, so every level in the case ends up in the
  // payment.
  EggCustomer& c = firstCustomer(static_cast<int>(p.levels.size()));
  // The Ref turns empty when the customer is destroyed, which is how the removal is noticed. The
  // plain reference `c` must not be used after that.
  Ref<EggCustomer> customer(&c);
  ASSERT_TRUE(runUntil([&] { return c.isPaid; }, 25));
  // The pay volume begins at z = -5.75 and the customer's radius is 0.3, so first contact is near
  // -5.45; the limit of -5.3 leaves a little slack.
  EXPECT_LT(c.gameObject().position().z, kPayZ + 0.7f) << "paid at the pay point";
  EXPECT_TRUE(c.moneyEffect->gameObject().activeSelf());
  EXPECT_TRUE(c.moneyEffect->isPlaying());
  EXPECT_TRUE(isFree(spot)) << "the spot is given back at the pay point";

  // Copied while the customer still exists, because its list goes with it. Refs are used so that
  // the eggs can be tested after their destruction.
  std::vector<Ref<GameObject>> eggs(c.listCarry.begin(), c.listCarry.end());
  ASSERT_TRUE(runUntil([&] { return !customer; }, 15)) << "removed at the exit";
  EXPECT_EQ(pile->count, p.bills);
  EXPECT_EQ(world.prefs().getInt("Farm_Cash_count"), p.bills);
  for (const auto& egg : eggs) EXPECT_FALSE(egg) << "its eggs go with it";
}

INSTANTIATE_TEST_SUITE_P(EggLevels, Paying,
                         ::testing::Values(Purchase{{1, 1, 3}, 5}, Purchase{{1, 1, 1, 1, 1}, 5},
                                           Purchase{{2, 2, 2, 2, 2}, 10}, Purchase{{3, 3, 3, 3, 3, 3, 3}, 21},
                                           Purchase{{1, 2, 3, 2, 1, 3}, 12}, Purchase{{4, 5, 1}, 7}));

TEST_F(CustomerTest, fiveLevelTwoEggsPayTenBillsInPairsWithAPauseAfterEachEgg) {
  shelf("Shelf1", 0, 1, {2, 2, 2, 2, 2});
  EggCustomer& c = firstCustomer(5);
  ASSERT_TRUE(runUntil([&] { return c.isPaid; }, 25));
  // The first bill lands in the frame of the crossing, so the frame in which isPaid turns true is
  // also its time.
  std::vector<double> bills{world.time().time};
  int seen = pile->count;
  ASSERT_EQ(seen, 1) << "the first bill at once";
  // The 150 frames are 2.5 s, well past the 1.3 s expected, and end the loop if a bill fails to
  // come.
  for (int i = 0; i < 150 && seen < 10; ++i) {
    world.step(kFrame);
    for (; seen < pile->count; ++seen) bills.push_back(world.time().time);
  }
  ASSERT_EQ(bills.size(), 10u);
  for (std::size_t i = 1; i < bills.size(); ++i) {
    // Bills count from 0, two per egg. An odd bill is the second of its egg and follows after 0.1
    // s; an even one starts the next egg and also waits out the pause, 0.2 s.
    const double expected = i % 2 == 1 ? 0.1 : 0.2;  // two bills 0.1 s apart, then 0.1 s more
    EXPECT_NEAR(bills[i] - bills[i - 1], expected, 1.5 * kFrame) << "bill " << i;
  }
  // Five gaps of 0.1 s within the eggs and four of 0.2 s between them make 1.3 s. The tolerance is
  // wider here because frame rounding adds up over nine gaps.
  EXPECT_NEAR(bills.back() - bills.front(), 1.3, 4 * kFrame) << "1.5 s with the last pause";
}

TEST_F(CustomerTest, aSecondCrossingOfThePayPointPaysNothingAndReturnsNothing) {
  shelf("Shelf1", 0, 1, {1, 1, 1, 1, 1, 1, 1});
  EggCustomer& c = firstCustomer(5);
  ASSERT_TRUE(runUntil([&] { return c.isPaid && pile->count == 5; }, 25));
  const std::size_t free = manager->aiTargets.size();
  // Called directly, with no frame in between, so the manager cannot tick and change the number of
  // free spots before it is compared.
  c.OnTriggerEnter(colliderOf(*pay));
  EXPECT_EQ(manager->aiTargets.size(), free);
  // Bills arrive over time, so a wrong second payment would only show after some waiting.
  run(1);
  EXPECT_EQ(pile->count, 5);
}

TEST_F(CustomerTest, anExitRightBehindThePayPointStillGetsEveryBillIntoThePile) {
  // Off to the side, so that the way in does not cross it.
  exit->setPosition({8, 0, kPayZ - 1.0f});
  shelf("Shelf1", 0, 1, {3, 3, 3, 3, 3, 3, 3});
  EggCustomer& c = firstCustomer(7);
  Ref<EggCustomer> customer(&c);
  ASSERT_TRUE(runUntil([&] { return c.isPaid; }, 25));
  int paidWhileWalking = 0;
  ASSERT_TRUE(runUntil(
      [&] {
        // Refreshed only while the customer exists, so it keeps the last pile count seen before
        // the removal.
        if (customer) paidWhileWalking = pile->count;
        return !customer;
      },
      3));
  // Seven eggs of three bills take 7 x (0.3 + 0.1) = 2.8 s. Being below 21 here proves that the
  // removal interrupted the payment; otherwise the next check would show nothing new.
  EXPECT_LT(paidWhileWalking, 21) << "the exit came while the 2.8 s of paying still ran";
  EXPECT_EQ(pile->count, 21);
}

TEST_F(CustomerTest, aCustomerRemovedBeforeItPaidGivesItsSpotBack) {
  ShelfBox& s = shelf("Shelf1", 0, 1);
  EggCustomer& c = firstCustomer();
  ASSERT_TRUE(runUntil([&] { return atSpot(c); }, 10));
  GameObject& spot = *s.gameObject().findChild("Spot1");
  EXPECT_FALSE(isFree(spot));
  world.destroy(c.gameObject());
  frames(1);
  // The usual return happens at the pay point, which this customer never reaches. Without a return
  // on removal the spot would stay reserved for good and the manager would send one customer
  // fewer.
  EXPECT_TRUE(isFree(spot));
}

TEST_F(CustomerTest, aSpotOfTheSameKeyAtAnotherShelfIsNotTakenForTheReservedOne) {
  ShelfBox& a = shelf("ShelfA", -3, 1);
  ShelfBox& b = shelf("ShelfB", 3, 1);
  GameObject& spotA = *a.gameObject().findChild("Spot1");
  GameObject& spotB = *b.gameObject().findChild("Spot1");
  // The keys have to be equal for the test to mean anything: comparing spots by key instead of by
  // object would then stop the customer at the wrong shelf.
  ASSERT_EQ(spotA.getComponent<AITarget>()->dataKey, spotB.getComponent<AITarget>()->dataKey);
  EggCustomer& c = firstCustomer();
  GameObject& mine = *spotOf(c);
  // Either spot may have been chosen, so the test works out the other one instead of assuming an
  // order.
  GameObject& other = &mine == &spotA ? spotB : spotA;
  c.OnTriggerEnter(colliderOf(other));
  EXPECT_FALSE(atSpot(c));
  EXPECT_FALSE(c.info->activeSelf());
  // The customer is still on its way, but the crossing of its own spot alone is enough to stop it
  // and show the request.
  c.OnTriggerEnter(colliderOf(mine));
  EXPECT_TRUE(atSpot(c));
  EXPECT_TRUE(c.info->activeSelf());
}

TEST_F(CustomerTest, aCustomerCrossingItsOwnSpotOnTheWayOutWalksOn) {
  ShelfBox& s = shelf("Shelf1", 0, 1, {1, 1, 1, 1, 1});
  EggCustomer& c = firstCustomer(5);
  ASSERT_TRUE(runUntil([&] { return checkedOut(c); }, 15));
  // The spot is still reserved at this point, since it is given back only at the pay point. The
  // customer must therefore go by its finished purchase and not stop again.
  c.OnTriggerEnter(colliderOf(*s.gameObject().findChild("Spot1")));
  run(1.5);
  EXPECT_FALSE(atSpot(c));
  EXPECT_FALSE(c.info->activeSelf());
  // The walk to the pay point takes over 3 s at 1.05 m/s, so no new customer can have come yet. A
  // second checkout would push the count to -1.
  EXPECT_EQ(manager->spawnCount, 0) << "checked out once";
}

TEST_F(CustomerTest, theCheckinMarkerSwellsWhileACustomerStandsOnIt) {
  // The marker covers z = -3 to -1, so a customer standing at its spot at z = -1.5 is inside it.
  GameObject& checkin = volume("Checkin", nullptr, {0, 0.5f, -2}, {3, 1, 2}, "TriggerArea");
  shelf("Shelf1", 0, 1, {1, 1, 1, 1, 1, 1, 1});
  EggCustomer& c = firstCustomer(5);
  ASSERT_TRUE(runUntil([&] { return atSpot(c); }, 10));
  run(0.3);
  EXPECT_NEAR(checkin.localScale().x, 1.3f, 1e-5f);
  EXPECT_EQ(checkin.localScale(), glm::vec3(checkin.localScale().x));
  // The swollen marker reaches further; it shrinks once the customer is out of it.
  ASSERT_TRUE(runUntil([&] { return c.gameObject().position().z < -4.5f; }, 10));
  run(0.2);
  EXPECT_EQ(checkin.localScale(), glm::vec3(1.0f));
}

TEST_F(CustomerTest, theCheckerFindsTheTemplateCompleteAndABareCustomerLacking) {
  std::vector<std::string> problems;
  customerTemplate->getComponent<EggCustomer>()->checkContent(problems);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);

  GameObject& bare = world.createObject("Bare");
  // Switched off before the component is added, so that the customer does not start without its
  // parts.
  bare.setActive(false);
  // checkContent appends to the list, so leftovers from the template would distort the count
  // below. The bare customer must report each lack separately and not stop at the first.
  problems.clear();
  bare.addComponent<EggCustomer>().checkContent(problems);
  EXPECT_EQ(problems.size(), 8u) << ::testing::PrintToString(problems);
}

}  // namespace
}  // namespace tw::customers_test
