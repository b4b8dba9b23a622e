// Beds: their start and key, the person laid on them with the request of their type, the
// service's progress (its pace in game time at any frame rate, pausing and resuming, the stored
// percentage), completion (its pay per type and mode, the money sound, one completion only, the
// bed free again or waiting for cleaning, the reset 2 s later) and unlocking under a lock.
#include "game/business/bed.h"

#include <gtest/gtest.h>

#include <set>

#include "business_world.h"
#include "engine/store/pref_store.h"
#include "engine/world/type_info.h"
#include "game/business/registry.h"
#include "game/shell/object_lock.h"

namespace tw::business_test {
namespace {

using BedType = Bed::BedType;
using RequestType = Bed::RequestType;

// Sets up one bed in one area. Tests drive the bed by direct calls such as LayPerson and
// StartMedicate, step game time by hand, and then read the bed's flags, the area's two registries
// and the stored percentage.
class BedTest : public BusinessWorld {
 protected:
  // A started bed of `type` in the area "Ward".
  Bed& startedBed(BedType type = BedType::Virus, const std::function<void(Bed&)>& configure = {}) {
    // Remembered so that tests can look into the area's registries. A test that builds its bed
    // without this helper has to set ward itself.
    ward = &area("Ward");
    Bed& b = bed(*ward, "Bed1", type, 0, 6, configure);
    // One frame lets the bed start. Anything the start has to read, such as stored prefs or fields
    // set in `configure`, must be in place before this.
    frames(1);
    return b;
  }
  // The fallback of -1 tells a percentage that was never stored from a stored 0.
  std::int64_t storedProgress(const Bed& b) { return world.prefs().getInt(b.progressKey(), -1); }
  // Game time from now until the bed completes (its service already started or started by
  // `start`), stepped at `dt`.
  double timeToComplete(Bed& b, double dt, const std::function<void()>& start = {}) {
    // Read before `start` runs, so that whatever the start does counts towards the measured time.
    // The result grows in whole frames of `dt`, which is why callers compare it with a tolerance.
    const double from = world.time().time;
    if (start) start();
    // A bed that never completes fails here after 10 s of game time, and the elapsed time is still
    // returned.
    EXPECT_TRUE(runUntil([&] { return b.isMedicated; }, 10, dt));
    return world.time().time - from;
  }

  // Long enough for the reset (2 s) and for the largest pay to be counted in.
  static constexpr double kResetAndPaid = 2.1;

  // Null until startedBed() or the test itself sets it.
  Block* ward = nullptr;
};

TEST_F(BedTest, aBedStartsFreeAtZeroKnownByItsAreaAndName) {
  // Has to be stored before the bed starts, because the start is what sets it back to 0.
  world.prefs().setInt("Ward Bed1_progress", 40);  // left by a service when the game was closed
  Bed& b = startedBed();
  EXPECT_EQ(b.dataKey, "Ward Bed1");
  EXPECT_EQ(b.block.get(), ward);
  EXPECT_TRUE(registry::contains(ward->waitingBeds, &b));
  EXPECT_TRUE(ward->medicatingBeds.empty());
  // Nobody lies on a bed after a restart, so a half-done service has nobody to finish for.
  EXPECT_EQ(storedProgress(b), 0);
  EXPECT_EQ(b.progressText->text, "0%");
  EXPECT_FALSE(b.isFull || b.isMedicated || b.isMedicating);
  EXPECT_EQ(b.GetAITarget(), b.aiTarget.get());
}

TEST_F(BedTest, aBedWhoseModelIsHiddenIsNotRegisteredAndShowsItsRemainingPrice) {
  // Differs from the 2000 configured below, so the price checked later can only come from the
  // store.
  world.prefs().setInt("Ward Bed1_remainPrice", 1500);
  Bed& b = startedBed(BedType::Virus, [](Bed& bed) {
    // The hidden model is what marks the bed as still locked. Without this line it would register
    // as free.
    bed.bed->setActive(false);
    bed.unlockPrice = 2000;
    GameObject& label = bed.gameObject().world().createObject("Price", bed.holder.get());
    bed.unlockText = &label.addComponent<WorldLabel>();
  });
  EXPECT_TRUE(ward->waitingBeds.empty());
  EXPECT_EQ(b.unlockPrice, 1500);
  EXPECT_EQ(b.unlockText->text, "$1.5K");
  // The bed works with its own price and label, yet the content check still reports it once,
  // naming ObjectLock.
  std::vector<std::string> problems;
  b.checkContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("ObjectLock"), std::string::npos) << problems[0];
}

TEST_F(BedTest, aStoredUnlockShowsTheModelAndHidesTheHolder) {
  // The unlock is stored under the bed's bare key, the area's name and the bed's name, with no
  // suffix. The model is hidden by the configuration, so only this value can bring it up.
  world.prefs().setInt("Ward Bed1", 1);
  Bed& b = startedBed(BedType::Virus, [](Bed& bed) { bed.bed->setActive(false); });
  EXPECT_TRUE(b.bed->activeSelf());
  EXPECT_FALSE(b.holder->activeSelf());
  EXPECT_TRUE(registry::contains(ward->waitingBeds, &b));
}

TEST_F(BedTest, aBedUnderAnObjectLockIsRegisteredOnlyOnceUnlocked) {
  ward = &area("Ward");
  // The lock outside the bed reveals the whole bed object, which then starts.
  GameObject& lockObject = world.createObject("BedLock", &ward->gameObject());
  GameObject& lockLook = world.createObject("Lock", &lockObject);
  Bed& b = bed(*ward, "Bed1", BedType::Restaurant, 0, 6);
  // Switched off before the first frame, so the bed does not start and cannot register while the
  // lock is closed.
  b.gameObject().setActive(false);
  auto& lock = lockObject.addComponent<ObjectLock>();
  lock.lockObj = &lockLook;
  lock.blockObj = &b.gameObject();
  lock.unlockPrice = 300;
  frames(1);
  EXPECT_TRUE(ward->waitingBeds.empty());
  EXPECT_TRUE(b.unlockText == nullptr && b.unlockPrice == 0) << "the bed's own lock fields stay empty";

  // Unlocks directly, without a player paying the 300. The frame after it gives the revealed bed
  // its start, and with that its registration.
  lock.Unlock();
  frames(1);
  EXPECT_TRUE(registry::contains(ward->waitingBeds, &b));
  // Registration alone is not the goal: a customer sent to the restaurant must choose this bed,
  // shown by its key as the target, and then reach it and fill it.
  spawner->restaurantBlock = ward;
  Customer& c = customerAt(kSpawn);
  c.GoToRestaurant();
  EXPECT_EQ(c.currentNavTarget, "Ward Bed1");
  ASSERT_TRUE(runUntil([&] { return b.isFull; }, 15));
}

// Checks the type information rather than behaviour: both registries must be described as fields
// that refer to Bed.
TEST_F(BedTest, theAreasBedRegistriesAreContentFieldsOfBeds) {
  startedBed();
  const TypeInfo& info = ward->typeInfo();
  for (const char* name : {"waitingBeds", "medicatingBeds"}) {
    const FieldInfo* field = info.field(name);
    ASSERT_NE(field, nullptr) << name;
    EXPECT_EQ(field->referencedType, "Bed") << name;
  }
}

// --- Requests --------------------------------------------------------------------------------

struct RequestCase {
  BedType type;
  // The draw handed to RequestFor. The table uses values from 0 to 99.
  int r;
  RequestType request;
};
// GoogleTest finds this by its name and uses it to print the parameter, so a failing row shows its
// bed type and draw.
void PrintTo(const RequestCase& c, std::ostream* os) {
  *os << describeEnum(c.type).nameOf(static_cast<int>(c.type)).value_or("?") << " r=" << c.r;
}

// Needs no world, since RequestFor is called on the class with nothing but the type and the draw.
class Requests : public ::testing::TestWithParam<RequestCase> {};

TEST_P(Requests, theRequestOfAPersonLaidDownDependsOnTheBedAndTheDraw) {
  EXPECT_EQ(Bed::RequestFor(GetParam().type, GetParam().r), GetParam().request);
}

// The rows sit on both sides of each boundary: a virus bed changes at 50, a restaurant table at 33
// and at 66. Types whose request does not depend on the draw have one row with an arbitrary draw.
INSTANTIATE_TEST_SUITE_P(Table, Requests,
                         ::testing::Values(RequestCase{BedType::Virus, 0, RequestType::Syringer},
                                           RequestCase{BedType::Virus, 49, RequestType::Syringer},
                                           RequestCase{BedType::Virus, 50, RequestType::Drug},
                                           RequestCase{BedType::Virus, 99, RequestType::Drug},
                                           RequestCase{BedType::Restaurant, 0, RequestType::Pizza},
                                           RequestCase{BedType::Restaurant, 32, RequestType::Pizza},
                                           RequestCase{BedType::Restaurant, 33, RequestType::Sushi},
                                           RequestCase{BedType::Restaurant, 65, RequestType::Sushi},
                                           RequestCase{BedType::Restaurant, 66, RequestType::Beef},
                                           RequestCase{BedType::Restaurant, 99, RequestType::Beef},
                                           RequestCase{BedType::Hotel, 7, RequestType::Sleep},
                                           RequestCase{BedType::HairWash, 7, RequestType::None},
                                           RequestCase{BedType::HairCut, 7, RequestType::None},
                                           RequestCase{BedType::Dental, 7, RequestType::None}));

TEST_F(BedTest, aPersonLaidDownShowsOneModelTheRequestIconAndTheProgressAndTakesTheBed) {
  Bed& b = startedBed(BedType::Restaurant);
  std::set<RequestType> seen;
  // The request is drawn anew in each round. With even draws, 40 rounds would miss a given one of
  // the three dishes less than once in a million, so the set below should hold them all.
  for (int i = 0; i < 40; ++i) {
    b.LayPerson();
    EXPECT_TRUE(b.isFull);
    EXPECT_EQ(shownChildren(*b.patientsRoot), 1);
    ASSERT_EQ(shownChildren(*b.sickTypeRoot), 1);
    // The icon objects are named after the enum values, so a renamed value needs its icon renamed
    // too.
    const std::string icon = describeEnum(b.requestType).nameOf(static_cast<int>(b.requestType)).value_or("");
    EXPECT_TRUE(b.sickTypeRoot->findChild(icon)->activeSelf()) << icon;
    EXPECT_TRUE(progressShown(b));
    EXPECT_TRUE(ward->waitingBeds.empty());
    EXPECT_EQ(ward->medicatingBeds.size(), 1u) << "listed once however often";
    seen.insert(b.requestType);
    b.CompleteMedicating();
    // Outlasts the 2 s reset, so that each round lays its person on a bed whose flags are cleared.
    run(2.1);
  }
  EXPECT_EQ(seen, (std::set<RequestType>{RequestType::Pizza, RequestType::Sushi, RequestType::Beef}));
}

// --- Progress --------------------------------------------------------------------------------

struct PaceCase {
  bool byPlayer;  // else nobody runs it
  double fps;
  // Expected length of the whole service, from 0% to 100%.
  double seconds;
};
void PrintTo(const PaceCase& c, std::ostream* os) {
  *os << (c.byPlayer ? "the player" : "nobody") << " at " << c.fps << " fps";
}

// Runs the bed fixture once for each combination of runner and frame rate.
class Pace : public BedTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(Pace, aServiceLastsItsStepsInGameTimeAtAnyFrameRate) {
  const PaceCase c = GetParam();
  // A null runner stands for a service that nobody attends, which is the slower one.
  PlayerController* p = c.byPlayer ? &walkingPlayer() : nullptr;
  Bed& b = startedBed();
  b.LayPerson();
  const double dt = 1.0 / c.fps;
  const double from = world.time().time;
  b.StartMedicate(p ? &p->gameObject() : nullptr);
  EXPECT_TRUE(b.isMedicating);
  EXPECT_EQ(b.isPlayerMedicating, c.byPlayer);
  ASSERT_TRUE(runUntil(
      [&] {
        // Checked inside the condition, so the label and the stored value are compared again each
        // time runUntil asks, not just at the end.
        EXPECT_EQ(b.progressText->text, std::to_string(storedProgress(b)) + "%") << "stored at every step";
        return b.isMedicated;
      },
      10, dt));
  // The service takes 100 steps, of 0.02 s with the player and 0.06 s without. Time left over
  // within a frame must carry into the next: if each step waited for a frame of its own, the
  // player's service at 20 fps would last 100 x 0.05 = 5 s instead of 2 s. One frame of tolerance
  // remains because completion is noticed between frames.
  EXPECT_NEAR(world.time().time - from, c.seconds, dt + 1e-6);
  EXPECT_EQ(b.progressText->text, "100%");
  EXPECT_FALSE(b.isMedicating);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, Pace,
                         ::testing::Values(PaceCase{true, 60, 2.0}, PaceCase{true, 30, 2.0},
                                           PaceCase{true, 20, 2.0}, PaceCase{false, 60, 6.0},
                                           PaceCase{false, 30, 6.0}));

TEST_F(BedTest, aPausedServiceKeepsItsPercentageAndResumesFromTheStoredOne) {
  PlayerController& p = walkingPlayer();
  Bed& b = startedBed();
  b.LayPerson();
  b.StartMedicate(&p.gameObject());
  // 40 steps of 0.02 s take 0.8 s, well inside the limit of 3 s.
  ASSERT_TRUE(runUntil([&] { return storedProgress(b) >= 40; }, 3));
  // Read back instead of assuming 40, since the value may already be past it when the condition is
  // checked.
  const std::int64_t reached = storedProgress(b);
  b.StopMedicate();
  EXPECT_FALSE(b.isMedicating);
  run(1);
  EXPECT_EQ(b.progressText->text, std::to_string(reached) + "%");
  EXPECT_EQ(storedProgress(b), reached) << "kept for the next start";

  // The next start reads the stored percentage, shows it at once and counts on from it.
  world.prefs().setInt(b.progressKey(), 70);
  b.StartMedicate(&p.gameObject());
  EXPECT_EQ(b.progressText->text, "70%");
  EXPECT_NEAR(timeToComplete(b, kFrame), 0.6, kFrame + 1e-6) << "30 steps of 0.02 s";
}

TEST_F(BedTest, aServiceStoppedAndStartedInOneFrameGoesOnFromWhereItWas) {
  Bed& b = startedBed();
  b.LayPerson();
  b.StartMedicate(&walkingPlayer().gameObject());
  run(0.5);
  const double left = timeToComplete(b, kFrame, [&] {
    // Stop and start happen with no frame between them. A count left over from the first start
    // would run beside the new one and finish early.
    b.StopMedicate();
    b.StartMedicate(character);
  });
  // 0.5 s of the player's 2 s are done, which leaves 75 steps of 0.02 s. Starting over would give
  // 2 s, and the unattended pace 4.5 s.
  EXPECT_NEAR(left, 1.5, 3 * kFrame) << "neither started over nor skipped ahead";
}

TEST_F(BedTest, aSecondStartWhileTheServiceRunsOrAfterItCompletedDoesNothing) {
  Bed& b = startedBed();
  b.LayPerson();
  b.StartMedicate(nullptr);
  run(1);
  // After 1 s the unattended service is only about 16% through, so this second start meets a
  // running count.
  b.StartMedicate(&walkingPlayer().gameObject());
  EXPECT_FALSE(b.isPlayerMedicating) << "the first start's runner kept";
  EXPECT_EQ(b.whoMedicating.get(), nullptr);
  b.CompleteMedicating();
  // The completed flag stays set until the reset, and while it is set a start is refused.
  b.StartMedicate(character);
  EXPECT_FALSE(b.isMedicating);
}

// --- Completion ------------------------------------------------------------------------------

struct PayCase {
  BedType type;
  const char* playMode;
  // Becomes the area's star count. Among these rows only the hotel's pay follows it.
  int stars;
  int minPay;
  // Inclusive, like minPay. Equal bounds mean a fixed pay.
  int maxPay;
};
void PrintTo(const PayCase& c, std::ostream* os) {
  *os << describeEnum(c.type).nameOf(static_cast<int>(c.type)).value_or("?") << " in mode \"" << c.playMode
      << "\" with " << c.stars << " stars";
}

class Pay : public BedTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(Pay, aCompletedBedPaysByItsTypeAndThePlayersMode) {
  const PayCase c = GetParam();
  PlayerController& p = player();
  p.playMode = c.playMode;
  // Each completion would otherwise send a customer on, 60 of them over the rounds.
  world.destroy(*customerTemplate);  // no follow-up customers to walk about
  Bed& b = startedBed(c.type);
  ward->starCount = c.stars;
  // A set, so repeated amounts collapse and its first and last elements are the lowest and highest
  // pay seen.
  std::set<int> paid;
  for (int round = 0; round < 60; ++round) {
    const int before = p.cashAmount;
    b.LayPerson();
    b.CompleteMedicating();
    // The cash difference is taken only after this wait, because the pay is counted in over time.
    // A shorter wait would push part of it into the next round.
    run(kResetAndPaid, 1.0 / 30);
    paid.insert(p.cashAmount - before);
  }
  EXPECT_EQ(*paid.begin(), c.minPay);
  EXPECT_EQ(*paid.rbegin(), c.maxPay);
  // Together with the two bounds this leaves no gaps: for 5 to 9 the set must hold exactly five
  // amounts.
  EXPECT_EQ(paid.size(), static_cast<std::size_t>(c.maxPay - c.minPay + 1)) << "every amount between";
}

// Hotel rows pay 4 a star in either mode, so 3 stars give 12 and 1 star gives 4. The restaurant
// row has 2 stars and still pays the same 5 to 9 as the virus bed without any.
INSTANTIATE_TEST_SUITE_P(TypesAndModes, Pay,
                         ::testing::Values(PayCase{BedType::Virus, "", 0, 5, 9},
                                           PayCase{BedType::Restaurant, "", 2, 5, 9},
                                           PayCase{BedType::HairWash, "HairCut", 0, 8, 15},
                                           PayCase{BedType::HairCut, "HairCut", 0, 8, 15},
                                           PayCase{BedType::Dental, "Hospital", 0, 5, 9},
                                           PayCase{BedType::Hotel, "", 3, 12, 12},
                                           PayCase{BedType::Hotel, "HairCut", 1, 4, 4}));

TEST_F(BedTest, onlyTheServiceThePlayerRanSoundsTheMoneyAndTakesThePlayersItem) {
  soundManager();
  PlayerController& p = walkingPlayer();
  world.destroy(*customerTemplate);
  Bed& b = startedBed();
  p.listCarry.push_back(&world.createObject("Pizza", p.carryHolder.get()));
  {
    // The inner scope ends this counter before the second service gets its own.
    MoneySounds sounds;
    b.LayPerson();
    b.StartMedicate(nullptr);
    // An unattended service needs 6 s, so it has completed by now. The assertion that follows
    // makes sure of it, or the silence would prove nothing.
    run(6.5);
    ASSERT_FALSE(b.isFull);
    EXPECT_EQ(sounds.count(), 0);
    EXPECT_EQ(p.listCarry.size(), 1u);
  }
  // Lets the 2 s reset pass. Without it the bed would still count as completed and refuse the
  // player's start.
  run(2);
  MoneySounds sounds;
  b.LayPerson();
  b.StartMedicate(&p.gameObject());
  // 2 s for the service and 1 s more for the pay that makes the sound.
  run(3);
  EXPECT_GT(sounds.count(), 0);
  EXPECT_TRUE(p.listCarry.empty()) << "the player's top item went into the service";
}

TEST_F(BedTest, aCompletedBedIsFreeAtOnceWithNothingShownAndItsFlagsReset2sLater) {
  Bed& b = startedBed();
  b.LayPerson();
  b.StartMedicate(&walkingPlayer().gameObject());
  ASSERT_TRUE(runUntil([&] { return b.isMedicated; }, 3));
  EXPECT_FALSE(b.isFull);
  EXPECT_EQ(b.requestType, RequestType::None);
  EXPECT_EQ(shownChildren(*b.patientsRoot), 0);
  EXPECT_EQ(shownChildren(*b.sickTypeRoot), 0);
  EXPECT_FALSE(progressShown(b));
  EXPECT_TRUE(b.psMoney->isPlaying());
  EXPECT_TRUE(registry::contains(ward->waitingBeds, &b)) << "the next customer may choose it at once";
  EXPECT_TRUE(ward->medicatingBeds.empty());

  // Taken again before the reset: the service cannot start until the flags are cleared.
  b.LayPerson();
  b.StartMedicate(character);
  EXPECT_FALSE(b.isMedicating);
  // 1.9 s and then 0.2 s more bracket the reset at 2 s: the flags still stand just before it and
  // are cleared just after.
  run(1.9);
  EXPECT_TRUE(b.isMedicated);
  EXPECT_EQ(b.progressText->text, "100%");
  run(0.2);
  EXPECT_FALSE(b.isMedicated);
  EXPECT_EQ(b.progressText->text, "0%");
  EXPECT_EQ(storedProgress(b), 0);
  // The person laid down during the wait can be served now, with no need to be laid down again.
  b.StartMedicate(character);
  EXPECT_TRUE(b.isMedicating);
}

TEST_F(BedTest, aSecondCompletionWithin2sAndACompletionFromOutsideACountPayAndSendOnOnce) {
  PlayerController& p = player();
  Bed& b = startedBed();
  b.LayPerson();
  b.CompleteMedicating();
  b.CompleteMedicating();
  run(1);
  const int once = p.cashAmount;
  // Two completions in a row send just one customer on.
  EXPECT_EQ(customers().size(), 1u);

  // The player's mini-game completes a bed whose own count runs: the count ends with it, or it
  // would complete the bed again once the bed has been reset and taken by someone else.
  run(1.5);
  b.LayPerson();
  b.StartMedicate(nullptr);
  run(1);
  // Ends the service from outside at about 16%, while its own count still has some 5 s to go.
  b.CompleteMedicating();
  EXPECT_FALSE(b.isMedicating);
  run(1);
  const int twice = p.cashAmount;
  b.LayPerson();
  // Long enough for the reset and for anything left of the old count, which would have completed
  // this new customer's bed within about 5 s.
  run(8);
  EXPECT_TRUE(b.isFull) << "nobody serves it: no count runs";
  EXPECT_EQ(p.cashAmount, twice);
  // Shows that the completion from outside was paid too, so the unchanged cash above is not just a
  // bed that never pays.
  EXPECT_GT(twice, once);
}

}  // namespace
}  // namespace tw::business_test
