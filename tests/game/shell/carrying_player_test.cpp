// The shared player, driven through real trigger volumes: paying into locks, collecting cash
// piles, throwing into bins, trigger-area swelling, the stack and the cloud puffs. A minimal
// level player stands in for the egg farm's and the business levels'.
#include "game/shell/carrying_player.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/log.h"
#include "engine/store/pref_store.h"
#include "engine/tween/tweens.h"
#include "game/eggfarm/register_eggfarm.h"
#include "game/shell/base_block.h"
#include "game/shell/money_group.h"
#include "game/shell/object_lock.h"
#include "game/shell/payment_steps.h"
#include "game/shell/sound_haptic_manager.h"
#include "tests/game/shell/carrying_player_fixture.h"

namespace tw {

// The least a level adds: its carried-kind reset, counted here.
class TestCarrier : public CarryingPlayer {
  TW_COMPONENT(TestCarrier)
 public:
  // Counts calls to resetCarryType(), so a test can tell one reset for an emptied stack from one
  // reset per item.
  int carryTypeResets = 0;
  // Zero stands for no capacity, not for a stack that is already full; the MAX label test relies
  // on both meanings.
  int capacity = 0;
  int carryCapacity() const override { return capacity; }

  // Puts `n` shown copies of the "Wood" template on the stack.
  void carry(int n) {
    // The template in the holder is inactive, so each pushed copy is switched on here.
    for (int i = 0; i < n; ++i) carryStack().push(carryHolder.get(), *carryTemplate("Wood")).setActive(true);
  }

 protected:
  void resetCarryType() override { ++carryTypeResets; }
};

namespace {

using testing::kFrame;
using testing::kPhysicsStep;

// Outside the reach of the stations placed below: the nearest, centred at z = -10 and 2 m deep,
// ends at z = -11.
const glm::vec3 kAway{0, 0, -20};

class CarryingPlayerTest : public ::testing::Test, public testing::PlayerWorld {
 protected:
  // Cash goes into the store before the character exists, because the player reads "TotalCash" in
  // its first step. With `cash` at 0 the store is left alone, so a test can put its own total
  // there first.
  TestCarrier& makePlayer(int cash = 0) {
    if (cash > 0) world.prefs().setInt("TotalCash", cash);
    makeHud(true);
    TestCarrier& p = makeCharacter<TestCarrier>(kAway, "Wood");
    world.step(kFrame);  // Start: cash loaded, holder found
    return p;
  }
};

// --- Payment steps --------------------------------------------------------------------------

TEST(PaymentStep, isBigWhileMuchIsLeftAndNeverMoreThanTheRestOrTheCash) {
  struct Case {
    int remaining, cash, step;
  };
  // The limits are strict: 1001 left pays 100 but 1000 pays 10, and 101 pays 10 but 100 pays 1.
  // The result is then capped by the cash and by the rest, so 105 left with 3 cash pays 3, and
  // nothing left pays 0.
  const Case cases[] = {{1234, 5000, 100}, {1001, 5000, 100}, {1000, 5000, 10}, {101, 5000, 10},
                        {100, 5000, 1},    {1, 5000, 1},      {1234, 50, 50},   {105, 3, 3},
                        {1050, 1000, 100}, {0, 5000, 0},      {50, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(paymentStep(c.remaining, c.cash), c.step) << c.remaining << " left, " << c.cash << " cash";
  // Custom sizes replace 100, 10 and 1 while the limits stay: 1234 is above 1000 and pays the big
  // step, 10; exactly 1000 pays the middle one, 5.
  EXPECT_EQ(paymentStep(1234, 5000, PaymentSteps{10, 5, 1}), 10);
  EXPECT_EQ(paymentStep(1000, 5000, PaymentSteps{10, 5, 1}), 5);
}

// --- Locks ----------------------------------------------------------------------------------

struct LockCase {
  int price;
  int cash;
  std::vector<std::pair<int, int>> runs;  // (step size, number of steps), in order
  // What is left of the price at the end; also expected in the store and, formatted, on the label.
  int remaining;
  int cashAfter;
  bool unlocks;
};

// GoogleTest finds this overload by argument lookup and uses it to print the parameter when a case
// fails.
void PrintTo(const LockCase& c, std::ostream* os) { *os << "price " << c.price << ", cash " << c.cash; }

class LockTest : public CarryingPlayerTest {
 protected:
  struct Lock {
    ObjectLock* lock;
    GameObject* holder;
    WorldLabel* label;
  };
  // Builds a gate inside an area. The names matter: the lock saves under "Yard_Gate" and
  // "Yard_Gate_remainPrice", made of the area's and the gate's names, and the tests read those
  // keys.
  Lock makeLock(int price) {
    GameObject& area = world.createObject("Yard");
    area.addComponent<BaseBlock>();
    GameObject& gate = world.createObject("Gate", &area);
    GameObject& lockVisual = world.createObject("Lock", &gate);
    // The payment spot swells around its own centre, with the volume at its middle.
    GameObject& holder = world.createObject("Holder", &gate);
    holder.setPosition({10, 0, 0});
    GameObject& real = world.createObject("Real", &gate);
    real.setActive(false);
    // The volume is a child of the holder, so it grows and shrinks along with the spot that
    // swells.
    volume("ObjectTrigger", {10, 0, 0}, &holder);
    auto& label = world.createObject("Price", &holder).addComponent<WorldLabel>();
    auto& lock = gate.addComponent<ObjectLock>();
    lock.lockObj = &lockVisual;
    lock.holderObj = &holder;
    lock.blockObj = &real;
    lock.unlockPrice = price;
    lock.unlockText = &label;
    return {&lock, &holder, &label};
  }
};

class LockPayment : public LockTest, public ::testing::WithParamInterface<LockCase> {};

// Samples the price once per 0.01 s step, the same length as the payment interval, so each payment
// shows up as its own change and its frame number gives its time.
TEST_P(LockPayment, paysInStepsOneHundredthOfASecondApartAndUnlocksOneWaitAfterTheLast) {
  const LockCase& c = GetParam();
  TestCarrier& player = makePlayer(c.cash);
  Lock l = makeLock(c.price);
  // Lets the lock have a step of its own before the character arrives on it.
  world.step(0.01);
  walkTo({10, 0, 0});

  // Record every change of the price, frame by frame at 0.01 s.
  std::vector<int> steps;
  std::vector<int> stepFrames;
  // -1 means "not seen yet", which is also the expected end value of unlockFrame when the cash
  // runs out early.
  int zeroFrame = -1, unlockFrame = -1;
  int last = l.lock->unlockPrice;
  // 600 frames are 6 s: enough for the 1.5 s wait and the longest table row, 181 payments or 1.81
  // s.
  for (int frame = 0; frame < 600; ++frame) {
    world.step(0.01);
    if (l.lock->unlockPrice != last) {
      steps.push_back(last - l.lock->unlockPrice);
      stepFrames.push_back(frame);
      last = l.lock->unlockPrice;
      if (last == 0) zeroFrame = frame;
    }
    if (unlockFrame < 0 && l.lock->IsUnlock()) unlockFrame = frame;
  }

  std::vector<std::pair<int, int>> runs;
  // Folds equal neighbouring steps into (size, count) pairs, so 100, 100, 100, 10 becomes (100,
  // 3), (10, 1). Order is kept: a size that came back later would open a new pair.
  for (int s : steps) {
    if (!runs.empty() && runs.back().first == s)
      ++runs.back().second;
    else
      runs.emplace_back(s, 1);
  }
  EXPECT_EQ(runs, c.runs);
  // front() and back() below are undefined on an empty vector, so the test must stop here if
  // nothing was paid.
  ASSERT_FALSE(stepFrames.empty());
  // Counted inclusively, the frames from the first to the last payment must equal the number of
  // payments. 181 payments fill 181 frames; one idle frame between them would make it 182.
  EXPECT_EQ(stepFrames.back() - stepFrames.front() + 1, static_cast<int>(steps.size()))
      << "one step every 0.01 s";
  EXPECT_EQ(l.lock->unlockPrice, c.remaining);
  EXPECT_EQ(player.cashAmount, c.cashAfter);
  // The default of -1 tells a missing key from a saved remainder of 0.
  EXPECT_EQ(world.prefs().getInt("Yard_Gate_remainPrice", -1), c.remaining);
  EXPECT_EQ(l.label->text, UiManager::FormatNumber(c.remaining));
  if (c.unlocks) {
    EXPECT_EQ(unlockFrame, zeroFrame + 1) << "unlocks 0.01 s after the last step";
    EXPECT_EQ(world.prefs().getInt("Yard_Gate"), 1);
  } else {
    EXPECT_EQ(unlockFrame, -1);
  }
  // Holds for both endings: the payment flag is cleared whether the lock opened or the cash ran
  // out.
  EXPECT_FALSE(player.isUnlockObj);
}

// Row one traced: 1234 falls by 100 three times to 934, by 10 eighty-four times to 94, then by 1
// ninety-four times to 0, which leaves 5000 - 1234 = 3766 cash. In the row with 150 cash the
// second step is cut to the 50 still held, so 1234 - 150 = 1084 remains.
INSTANTIATE_TEST_SUITE_P(
    Table, LockPayment,
    ::testing::Values(LockCase{1234, 5000, {{100, 3}, {10, 84}, {1, 94}}, 0, 3766, true},
                      LockCase{1001, 5000, {{100, 1}, {10, 81}, {1, 91}}, 0, 3999, true},
                      LockCase{50, 3, {{1, 3}}, 47, 0, false},
                      LockCase{1234, 150, {{100, 1}, {50, 1}}, 1084, 0, false},
                      // The cash runs out on the step that pays the lock off: it still unlocks.
                      LockCase{100, 100, {{1, 100}}, 0, 0, true}));

// The wait must be exceeded, not just reached: the entering step adds no time, 75 steps of 0.02 s
// give 1.50 s and pay nothing, and the 76th gives 1.52 s and pays the first unit.
TEST_F(LockTest, startsOnlyAfterMoreThanOneAndAHalfSecondsOnTheSpot) {
  TestCarrier& player = makePlayer(10);
  Lock l = makeLock(50);
  world.step(kPhysicsStep);
  walkTo({10, 0, 0});
  world.step(kPhysicsStep);  // enter
  EXPECT_EQ(l.holder->localScale(), glm::vec3(1.0f));
  frames(75, kPhysicsStep);  // 75 steps of stay: 1.50 s
  EXPECT_EQ(l.lock->unlockPrice, 50);
  EXPECT_FLOAT_EQ(l.holder->localScale().x, 1.2f);  // the spot swells while stood on
  world.step(kPhysicsStep);                         // 1.52 s
  EXPECT_EQ(l.lock->unlockPrice, 49);
  EXPECT_TRUE(player.isUnlockObj);

  // Leaving ends the payment, sets the stay time back to zero and lets the spot shrink to its
  // normal size.
  walkTo(kAway);
  frames(10, kPhysicsStep);
  EXPECT_FALSE(player.isUnlockObj);
  EXPECT_EQ(player.unlockObjTriggerStayTime, 0);
  EXPECT_FLOAT_EQ(l.holder->localScale().x, 1.0f);
  // Read after the exit has been handled, then compared a full second later, so a payment sequence
  // still running would show.
  const int left = l.lock->unlockPrice;
  frames(50, kPhysicsStep);
  EXPECT_EQ(l.lock->unlockPrice, left) << "leaving stops the payment";
}

// Three units of cash pay 50 down to 47 and the payment ends with the character still on the spot.
// The stay time restarts from zero there, so new cash has to wait the full time again.
TEST_F(LockTest, aStoppedPaymentResumesNoEarlierThanOneAndAHalfSecondsAfterItStopped) {
  TestCarrier& player = makePlayer(3);
  Lock l = makeLock(50);
  world.step(kPhysicsStep);
  walkTo({10, 0, 0});
  ASSERT_TRUE(runUntil([&] { return player.isUnlockObj; }, 3, kPhysicsStep));
  ASSERT_TRUE(runUntil([&] { return !player.isUnlockObj; }, 1, kPhysicsStep));
  EXPECT_EQ(l.lock->unlockPrice, 47);
  EXPECT_EQ(l.label->text, "47");
  EXPECT_EQ(world.prefs().getInt("Yard_Gate_remainPrice"), 47);
  EXPECT_EQ(player.unlockObjTriggerStayTime, 0);

  // The character has not moved, so no new entry takes place; what follows comes from staying
  // alone.
  player.cashAmount = 10;
  frames(75, kPhysicsStep);
  EXPECT_EQ(l.lock->unlockPrice, 47);
  world.step(kPhysicsStep);
  EXPECT_EQ(l.lock->unlockPrice, 46);
}

// Unlike a payment that ran dry, one that never began does not reset the timer. After 200 steps,
// one of them the entry, it stands near 3.98 s, so the first step with cash pays at once.
TEST_F(LockTest, withoutCashTheTimerRunsOnAndPaymentStartsAtTheFirstStepWithCash) {
  TestCarrier& player = makePlayer(0);
  Lock l = makeLock(50);
  world.step(kPhysicsStep);
  walkTo({10, 0, 0});
  frames(200, kPhysicsStep);
  EXPECT_EQ(l.lock->unlockPrice, 50);
  EXPECT_GT(player.unlockObjTriggerStayTime, 3.9);

  player.cashAmount = 5;
  world.step(kPhysicsStep);
  EXPECT_EQ(l.lock->unlockPrice, 49);
}

// --- Cash piles -----------------------------------------------------------------------------

class CashPile : public CarryingPlayerTest {
 protected:
  // A pile "Pile" with 10 slots in the area "Market", holding `bills`, its volume at z = 10.
  MoneyGroup& makePile(int bills) {
    // The count is stored before the group exists, since the pile takes its bills from
    // "Market_Pile_count" when it starts in the step at the end of this method.
    world.prefs().setInt("Market_Pile_count", bills);
    area = &world.createObject("Market");
    area->addComponent<BaseBlock>();
    GameObject& pile = world.createObject("Pile", area);
    pile.setPosition({0, 0, 10});
    GameObject& box = world.createObject("Bills", &pile);
    // Ten hidden slots; the number of bills in the pile comes from the saved count, not from these
    // objects.
    for (int i = 0; i < 10; ++i) world.createObject("Bill" + std::to_string(i), &box).setActive(false);
    volume("MoneyTrigger", {0, 0, 10}, &pile);
    auto& group = pile.addComponent<MoneyGroup>();
    group.moneyBox = &box;
    world.step(kFrame);
    return group;
  }

  // The target for the flying bills hangs 1 m up on the character, so it moves along when the
  // character walks on.
  TestCarrier& makeCollector() {
    TestCarrier& p = makePlayer(0);
    GameObject& dest = world.createObject("CashDest", character);
    dest.setLocalPosition({0, 1, 0});
    p.cashDest = &dest;
    return p;
  }

  GameObject* area = nullptr;
};

TEST_F(CashPile, tenBillsYieldTenCashSavedAsTotalCashWithinASecond) {
  TestCarrier& player = makeCollector();
  MoneyGroup& pile = makePile(10);
  // Taken before any bill flies, so a bill left behind under the area would show up as an extra
  // child at the end.
  const std::size_t areaChildren = area->childCount();
  walkTo({0, 0, 10});

  ASSERT_TRUE(runUntil([&] { return player.cashAmount == 10; }, 2));
  EXPECT_EQ(pile.count, 0);
  EXPECT_EQ(world.prefs().getInt("Market_Pile_count"), 0);
  EXPECT_EQ(pile.GetLast(), nullptr);
  double waited = 0;
  // The total is saved by a periodic auto-save, not with each bill, so the store may lag behind
  // cashAmount by up to a second. The 1e-9 below absorbs rounding from adding up 1/60.
  while (world.prefs().getInt("TotalCash") != 10 && waited < 2) {
    world.step(kFrame);
    waited += kFrame;
  }
  EXPECT_EQ(world.prefs().getInt("TotalCash"), 10);
  EXPECT_LE(waited, 1.0 + 1e-9);
  // More time after the last bill shows that none is paid twice.
  run(0.5);
  EXPECT_EQ(player.cashAmount, 10);
  EXPECT_FALSE(player.isGetCashes);
  EXPECT_EQ(area->childCount(), areaChildren) << "every flying bill is gone";
}

TEST_F(CashPile, takesOneBillEveryFiftiethOfASecondWhileStoodOn) {
  TestCarrier& player = makeCollector();
  MoneyGroup& pile = makePile(10);
  walkTo({0, 0, 10});
  frames(2);  // the enter takes the first bill at once
  EXPECT_EQ(pile.count, 9);
  EXPECT_TRUE(player.isGetCashes);
  run(0.2);
  // A range, because taking follows whole frames of 1/60 s: three to five bills go in these twelve
  // frames.
  EXPECT_GE(pile.count, 4);
  EXPECT_LE(pile.count, 6);
}

TEST_F(CashPile, leavingStopsTheTakingButBillsInFlightStillPayAndComingBackGoesOn) {
  TestCarrier& player = makeCollector();
  MoneyGroup& pile = makePile(10);
  walkTo({0, 0, 10});
  run(0.12);
  walkTo(kAway);
  frames(2);
  // Two frames after leaving, the exit has been handled and the count must stay put from here.
  const int left = pile.count;
  EXPECT_LT(left, 10);
  run(1);
  EXPECT_EQ(pile.count, left);
  // Cash equals the bills taken, including those still in the air when the character left: with 6
  // left it would be 4.
  EXPECT_EQ(player.cashAmount, 10 - left);

  walkTo({0, 0, 10});
  ASSERT_TRUE(runUntil([&] { return player.cashAmount == 10; }, 2));
  EXPECT_EQ(pile.count, 0);
}

// Collection is started by entering. Once it has ended on an empty pile, standing there does not
// start it again, so the three new bills stay until the character leaves and returns.
TEST_F(CashPile, billsPaidInAfterTheCollectionEndedWaitForTheNextEntry) {
  TestCarrier& player = makeCollector();
  MoneyGroup& pile = makePile(2);
  walkTo({0, 0, 10});
  ASSERT_TRUE(runUntil([&] { return player.cashAmount == 2 && !player.isGetCashes; }, 2));
  for (int i = 0; i < 3; ++i) pile.AddToLast();
  run(1);
  EXPECT_EQ(pile.count, 3);

  walkTo(kAway);
  // Gives the exit time to be noticed; without it the return would not count as a new entry.
  frames(3);
  walkTo({0, 0, 10});
  ASSERT_TRUE(runUntil([&] { return player.cashAmount == 5; }, 2));
  EXPECT_EQ(pile.count, 0);
}

TEST_F(CashPile, anEmptyPileStartsNoCollection) {
  TestCarrier& player = makeCollector();
  makePile(0);
  walkTo({0, 0, 10});
  frames(3);
  EXPECT_FALSE(player.isGetCashes);
}

// The first unit is added inside startSequence, before any world step; the others need steps. Six
// frames bring the total to 3 and twelve more bring it to 5, where it ends.
TEST_F(CashPile, getCashAddsOneUnitEveryFiftiethOfASecond) {
  TestCarrier& player = makePlayer(0);
  player.startSequence(player.GetCash(5, false));
  EXPECT_EQ(player.cashAmount, 1);
  run(0.1);
  EXPECT_EQ(player.cashAmount, 3);
  run(0.2);
  EXPECT_EQ(player.cashAmount, 5);
}

TEST_F(CashPile, getCashPlaysAMoneySoundOnTheFirstThirdAndFifthUnit) {
  TestCarrier& player = makePlayer(0);
  // With an empty sound table every money sound asked for shows up as a warning.
  world.createObject("Sound").addComponent<SoundHapticManager>();
  world.step(kFrame);
  // Counts how often "money_" occurs in the captured log, moving on one character past each hit.
  auto moneySounds = [](const LogCapture& log) {
    int n = 0;
    for (std::size_t at = log.text().find("money_"); at != std::string::npos;
         at = log.text().find("money_", at + 1))
      ++n;
    return n;
  };
  {
    // Each capture has its own scope, so the silent run below is counted apart from this one.
    LogCapture log;
    player.startSequence(player.GetCash(5, true));
    run(0.5);
    EXPECT_EQ(moneySounds(log), 3);
  }
  {
    LogCapture log;
    player.startSequence(player.GetCash(5, false));
    run(0.5);
    EXPECT_EQ(moneySounds(log), 0);
  }
  EXPECT_EQ(player.cashAmount, 10);
}

// One unit reaches INT_MAX and the other two must change nothing; signed overflow would be
// undefined behaviour.
TEST_F(CashPile, theCashTotalStopsAtTheLargestIntInsteadOfWrapping) {
  TestCarrier& player = makePlayer(0);
  player.cashAmount = INT_MAX - 1;
  player.startSequence(player.GetCash(3, false));
  run(0.2);
  EXPECT_EQ(player.cashAmount, INT_MAX);
}

// --- Bins, the stack, swelling areas ----------------------------------------------------------

// --- The stored cash total ---------------------------------------------------------------------

struct StoredCashCase {
  // Used as the test's name suffix, so it must be unique and hold just letters, digits and
  // underscores.
  const char* name;
  // 64 bits wide like the stored value, so totals outside the range of the player's int can be set
  // up.
  std::int64_t stored;
  int cash;
};

void PrintTo(const StoredCashCase& c, std::ostream* os) { *os << c.name; }

class StoredCashTest : public CarryingPlayerTest, public ::testing::WithParamInterface<StoredCashCase> {};

// The player holds the clamped total while the store keeps the larger one. An auto-save that wrote
// without a change would cut a stored 2^31 down to INT_MAX, and the amount above it would be lost.
TEST_P(StoredCashTest, aStoredTotalBeyondAnIntSaturatesAndLoadingAloneWritesNothingBack) {
  world.prefs().setInt("TotalCash", GetParam().stored);
  TestCarrier& p = makePlayer();
  EXPECT_EQ(p.cashAmount, GetParam().cash);
  run(2.5);  // two auto-saves
  EXPECT_EQ(world.prefs().getInt("TotalCash"), GetParam().stored) << "written back";
}

// Values are clamped at both ends of the int range, not truncated: 2^32 + 5 has 5 in its low 32
// bits but must read as INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Stored, StoredCashTest,
    ::testing::Values(
        StoredCashCase{"two_to_the_31_would_wrap_to_the_smallest_int", std::int64_t{1} << 31, INT_MAX},
        StoredCashCase{"two_to_the_32_plus_5_would_wrap_to_5", (std::int64_t{1} << 32) + 5, INT_MAX},
        StoredCashCase{"largest", INT64_MAX, INT_MAX}, StoredCashCase{"the_largest_int", INT_MAX, INT_MAX},
        StoredCashCase{"some", 1234, 1234},
        // The game never stores a debt, but one in the int range reads as it always did.
        StoredCashCase{"minus_five", -5, -5}, StoredCashCase{"the_smallest_int", INT_MIN, INT_MIN},
        StoredCashCase{"below_the_smallest_int", std::int64_t{INT_MIN} - 1, INT_MIN},
        StoredCashCase{"smallest", INT64_MIN, INT_MIN}),
    [](const auto& info) { return std::string(info.param.name); });

// Once the cash changes, the clamped amount is what counts: 2^40 loads as INT_MAX, the purchase
// takes 10, and the next auto-save replaces the stored total with INT_MAX - 10.
TEST_F(CarryingPlayerTest, aSaturatedTotalIsStoredOnceTheCashChanges) {
  world.prefs().setInt("TotalCash", std::int64_t{1} << 40);
  TestCarrier& p = makePlayer();
  p.cashAmount -= 10;  // a purchase
  run(1.5);
  EXPECT_EQ(world.prefs().getInt("TotalCash"), INT_MAX - 10);
}

TEST_F(CarryingPlayerTest, aBinSwallowsTheStackTopFirstOneItemEveryPointFifteenSeconds) {
  TestCarrier& player = makePlayer();
  player.carry(3);
  // A copy of the references, since listCarry shrinks with each throw. A Ref turns false when its
  // object is destroyed, which is how the test sees thrown items go.
  std::vector<Ref<GameObject>> items = player.listCarry;
  GameObject& bin = volume("BinTrigger", {10, 0, 0});
  GameObject& hole = world.createObject("Hole", &bin);
  hole.setLocalPosition({0, 0.5f, 0});
  world.step(kPhysicsStep);
  walkTo({10, 0, 0});
  // The entering step already throws the first item, so it leaves the list at once while its jump
  // is still running.
  world.step(kPhysicsStep);

  EXPECT_TRUE(player.isThrowObjects);
  ASSERT_EQ(player.listCarry.size(), 2u);
  EXPECT_TRUE(isTweening(*items[2]));
  // At 0.12 s the first jump is over but the 0.15 s interval is not, so two items remain; at 0.22
  // s the second has been thrown.
  run(0.12);
  EXPECT_FALSE(items[2]) << "the thrown item is gone once its jump ends";
  EXPECT_EQ(player.listCarry.size(), 2u);
  run(0.1);
  EXPECT_EQ(player.listCarry.size(), 1u);
  run(0.5);
  EXPECT_TRUE(player.listCarry.empty());
  EXPECT_FALSE(player.isThrowObjects);
  for (const auto& item : items) EXPECT_FALSE(item);
  // One reset for the whole emptied stack, not one for each item.
  EXPECT_EQ(player.carryTypeResets, 1);
}

// The entry throws one of four items, and the character leaves before the next interval ends, so
// three stay.
TEST_F(CarryingPlayerTest, leavingTheBinKeepsWhatIsStillCarried) {
  TestCarrier& player = makePlayer();
  player.carry(4);
  volume("BinTrigger", {10, 0, 0});
  world.step(kPhysicsStep);
  walkTo({10, 0, 0});
  world.step(kPhysicsStep);
  walkTo(kAway);
  run(1);
  EXPECT_EQ(player.listCarry.size(), 3u);
  EXPECT_FALSE(player.isThrowObjects);
}

TEST_F(CarryingPlayerTest, carriedItemsStackUpwardAndFinishDeliverObjTakesTheTop) {
  TestCarrier& player = makePlayer();
  player.carry(3);
  const GameObject& templ = *player.carryTemplate("Wood");
  for (std::size_t i = 0; i < 3; ++i) {
    GameObject& item = *player.listCarry[i];
    EXPECT_EQ(item.parent(), player.carryHolder.get());
    // Each item sits 0.17 above the one below, measured from the template's own height: offsets 0,
    // 0.17 and 0.34.
    EXPECT_NEAR(item.localPosition().y - templ.localPosition().y, 0.17f * static_cast<float>(i), 1e-5f);
    EXPECT_EQ(item.localScale(), templ.localScale());
  }
  Ref<GameObject> top = player.listCarry.back();
  player.FinishDeliverObj();
  EXPECT_EQ(player.listCarry.size(), 2u);
  // The item leaves the list at once, but its object is checked for destruction after the next
  // step.
  world.step(kFrame);
  EXPECT_FALSE(top);
}

// The area itself is scaled here, to 1.3, whereas a lock's spot swells to 1.2 through its holder.
TEST_F(CarryingPlayerTest, aTriggerAreaSwellsWhileStoodInAndShrinksBackWhenLeft) {
  makePlayer();
  GameObject& zone = volume("Zone", {10, 0, 0}, nullptr, glm::vec3(2.0f), "TriggerArea");
  world.step(kPhysicsStep);
  walkTo({10, 0, 0});
  run(0.3);
  EXPECT_FLOAT_EQ(zone.localScale().x, 1.3f);
  walkTo(kAway);
  run(0.2);
  EXPECT_FLOAT_EQ(zone.localScale().x, 1.0f);
}

TEST_F(CarryingPlayerTest, anotherLevelsStationsDoNothingForThisPlayerAndOnlyAnObjsChildEndsAPickUp) {
  // Registers the farm's components too, so its stations are known to the game and still must not
  // act on this player.
  registerEggfarmComponents();
  TestCarrier& player = makePlayer();
  volume("UIUpgradeTrigger", {10, 0, 0});
  GameObject& shelf = volume("EggShelfTrigger", {-10, 0, 0});
  GameObject& woodPile = volume("WoodTrigger", {0, 0, 10});
  GameObject& pickSpot = volume("PickSpot", {0, 0, -10});
  world.createObject("Objs", &pickSpot);
  world.step(kPhysicsStep);

  walkTo({10, 0, 0});
  run(2);
  EXPECT_FALSE(hud->uiUpgradeManager->activeSelf()) << "a farm panel spot opens nothing";
  for (GameObject* station : {&shelf, &woodPile}) {
    // Both flags are set by hand before each visit, so a station that ended a pick-up or a
    // delivery would clear one and fail the checks.
    player.isGetObjects = player.isDeliverObjects = true;
    walkTo(station->position());
    run(0.1);
    walkTo(kAway);
    run(0.1);
    EXPECT_TRUE(player.isGetObjects) << station->name();
    EXPECT_TRUE(player.isDeliverObjects) << station->name();
  }
  // isGetObjects is still true from the loop; visiting and leaving the one volume with an "Objs"
  // child clears it.
  walkTo({0, 0, -10});
  run(0.1);
  walkTo(kAway);
  run(0.1);
  EXPECT_FALSE(player.isGetObjects);
}

// --- Movement and clouds --------------------------------------------------------------------

class Clouds : public CarryingPlayerTest {
 protected:
  // The hidden puff templates hang on the character, while spawned puffs go under a separate root.
  // puffs() therefore counts spawned copies without the templates.
  TestCarrier& makeRunner() {
    TestCarrier& p = makePlayer();
    root = &world.createObject("Clouds");
    for (const char* name : {"PuffA", "PuffB"}) {
      GameObject& puff = world.createObject(name, character);
      puff.setActive(false);
      p.clouds.emplace_back(&puff);
    }
    p.cloudRoot = root;
    return p;
  }
  std::size_t puffs() const { return root->childCount(); }
  GameObject* root = nullptr;
};

TEST_F(Clouds, aRunningCharacterLeavesAPuffEveryQuarterSecondThatLastsOneSecond) {
  TestCarrier& player = makeRunner();
  player.OnMoveStart();
  run(0.2);
  EXPECT_EQ(puffs(), 0u);
  run(0.1);
  ASSERT_EQ(puffs(), 1u);
  EXPECT_TRUE(root->child(0)->activeSelf());
  run(0.75);  // 1.05 s: puffs at 0.25, 0.5, 0.75, 1.0
  EXPECT_EQ(puffs(), 4u);
  run(0.25);  // the first is gone at 1.25
  // Still four: at 1.25 s a fifth puff appears just as the first, from 0.25 s, reaches the end of
  // its second.
  EXPECT_EQ(puffs(), 4u);

  player.OnMoveEnd();
  run(0.3);  // the waiting sequence spawns its last puff, then stops
  // Longer than a puff's one-second life, so the last one spawned after the stop is gone too.
  run(1.5);
  EXPECT_EQ(puffs(), 0u);
}

// One sequence started at 0 s puffs at 0.25 s and next at 0.5 s, so 0.45 s shows one. A second
// sequence begun at the restart, 0.15 s, would add a puff at 0.40 s and make it two.
TEST_F(Clouds, stoppingAndRestartingWithinOneIntervalKeepsOnePuffSequence) {
  TestCarrier& player = makeRunner();
  player.OnMoveStart();
  run(0.1);
  player.OnMoveEnd();
  run(0.05);
  player.OnMoveStart();
  run(0.3);  // 0.45 s after the first start
  EXPECT_EQ(puffs(), 1u);
}

TEST_F(Clouds, moveStartFiresRunOnceAndMoveEndFiresIdle) {
  TestCarrier& player = makeRunner();
  player.OnMoveStart();
  // The trigger has to be consumed by the animator before the state can be read and before a
  // second trigger could be told apart.
  frames(2);
  EXPECT_TRUE(player.running);
  EXPECT_EQ(player.anim->currentStateName(), "Run");
  player.OnMoveStart();
  EXPECT_FALSE(player.anim->isTriggerSet("Run")) << "already running: no second trigger";
  player.OnMoveEnd();
  frames(2);
  EXPECT_FALSE(player.running);
  EXPECT_EQ(player.anim->currentStateName(), "Idle");
}

// Uses makePlayer() rather than makeRunner(), so both the template list and the cloud root stay
// unset while the puff interval passes several times.
TEST_F(Clouds, aCharacterWithoutCloudTemplatesJustRuns) {
  TestCarrier& player = makePlayer();
  player.OnMoveStart();
  run(1);
  EXPECT_TRUE(player.running);
}

// --- A full stack ---------------------------------------------------------------------------

TEST_F(CarryingPlayerTest, aFullStackSaysMaxOverItsTopItemAndNothingOnceItIsNotFull) {
  TestCarrier& p = makePlayer();
  WorldLabel& label = world.createObject("Full", &p.gameObject()).addComponent<WorldLabel>();
  p.fullText = &label;
  p.capacity = 3;
  p.carry(2);
  // The label is brought up to date in a world step, not when the stack changes, so each check
  // below comes after one.
  world.step(kFrame);
  EXPECT_EQ(label.text, "");
  p.carry(1);
  world.step(kFrame);
  EXPECT_EQ(label.text, "MAX");
  const glm::vec3 top = p.listCarry.back()->position();
  // Compared in world space: the label is a child of the player but has to follow the top item's
  // position, 0.7 above it.
  EXPECT_NEAR(label.gameObject().position().y, top.y + 0.7f, 1e-4f) << "over the top item";
  EXPECT_NEAR(label.gameObject().position().x, top.x, 1e-4f);
  p.FinishDeliverObj();
  world.step(kFrame);
  EXPECT_EQ(label.text, "") << "one taken off: not full any more";
  p.capacity = 0;
  // Seven items with a capacity of 0: a plain "count reaches capacity" test would call this full.
  p.carry(5);
  world.step(kFrame);
  EXPECT_EQ(label.text, "") << "a level without a capacity never says MAX";
}

}  // namespace
}  // namespace tw
