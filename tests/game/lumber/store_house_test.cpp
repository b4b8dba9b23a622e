// The store house: filling it up to its capacity, the full marker, taking logs out, its saved
// count and the player's total, and logs sent in by two carriers at once.
#include "game/lumber/store_house.h"

#include <gtest/gtest.h>

#include "tests/game/lumber/lumber_world.h"

namespace tw {
namespace {

const glm::vec3 kStore{-20, 0, 10};

class StoreHouseTest : public ::testing::Test, public testing::LumberWorld {
 protected:
  // Saved values have to be in prefs before this call, because the store reads its count when it
  // starts, within the two frames here.
  StoreHouse& startedStore(int slots = 30) {
    makePlayer();
    Block& area = yard();
    StoreHouse& s = store(area, kStore, slots);
    frames(2);
    return s;
  }
  // AddToLast counts a log at once, without the flight of ReceiveLog. There is no check for room
  // here, as the tests rely on the store to refuse what does not fit.
  void add(StoreHouse& s, int logs) {
    for (int i = 0; i < logs; ++i) s.AddToLast();
  }
};

// `count` is the smallest of `added`, 15 x `level` and `slots`: at level 3, 40 logs against a
// capacity of 45 and 30 slots give 30.
struct FillCase {
  const char* name;
  int level;
  int slots;
  int added;
  int count;  // logs stored after the adds
  bool full;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class StoreFillTest : public StoreHouseTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(StoreFillTest, theStoreFillsToFifteenPerLevelAndNeverPastItsSlots) {
  const FillCase& c = GetParam();
  world.prefs().setInt("Yard_StoreHouseCapacity", c.level);
  StoreHouse& s = startedStore(c.slots);
  add(s, c.added);
  EXPECT_EQ(s.logCount, c.count);
  // The same number is kept as shown slots, saved count, player's total and saved total. They must
  // agree after the adds, since a restart has only the saved ones to go by.
  EXPECT_EQ(shownSlots(s), c.count);
  EXPECT_EQ(s.IsFull(), c.full);
  EXPECT_EQ(s.uiMax->activeSelf(), c.full) << "the marker shows exactly while full";
  EXPECT_EQ(stored("Yard Store_logCount"), c.count);
  EXPECT_EQ(PlayerController::instance->objAmount, c.count);
  EXPECT_EQ(stored("TotalObj"), c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Fills, StoreFillTest,
    ::testing::Values(FillCase{"fourteenAtLevelOne", 1, 30, 14, 14, false},
                      FillCase{"theFifteenthFillsLevelOne", 1, 30, 15, 15, true},
                      FillCase{"aSixteenthIsRefusedAtLevelOne", 1, 30, 16, 15, true},
                      FillCase{"levelTwoHoldsThirty", 2, 30, 31, 30, true},
                      // 45 of capacity but 30 slots: full at the slots, never indexing past them.
                      FillCase{"levelThreeWithThirtySlotsHoldsThirty", 3, 30, 40, 30, true},
                      FillCase{"aLevelFromAnEditedSaveHoldsTheSlots", 1000000, 30, 40, 30, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreHouseTest, raisingTheCapacityHidesTheMarkerAtOnceAndTakingOneOutHidesItToo) {
  StoreHouse& s = startedStore();
  add(s, 15);
  ASSERT_TRUE(s.uiMax->activeSelf());
  // The capacity goes from 15 to 30 while 15 logs stay stored, so the marker has to react to the
  // upgrade itself and not to a log moving.
  s.block->IncreaseUpgradeLevel("StoreHouseCapacity");
  EXPECT_FALSE(s.uiMax->activeSelf());
  EXPECT_FALSE(s.IsFull());
  add(s, 15);
  EXPECT_TRUE(s.uiMax->activeSelf());
  ASSERT_TRUE(s.RemoveLast());
  EXPECT_FALSE(s.uiMax->activeSelf());
  EXPECT_EQ(s.logCount, 29);
  // Slots fill in child order, counted from zero, so 29 logs occupy children 0 to 28.
  EXPECT_FALSE(s.gameObject().child(29)->activeSelf()) << "the last slot filled is emptied first";
  EXPECT_TRUE(s.gameObject().child(28)->activeSelf());
  EXPECT_EQ(PlayerController::instance->objAmount, 29);
}

TEST_F(StoreHouseTest, anEmptyStoreGivesNothingOutAndKeepsThePlayersTotalAtZero) {
  StoreHouse& s = startedStore();
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_FALSE(s.RemoveLast());
  EXPECT_EQ(s.logCount, 0);
  // A refused removal must leave the player's total alone, or it would fall to -1 while the store
  // stays at 0.
  EXPECT_EQ(PlayerController::instance->objAmount, 0);
}

TEST_F(StoreHouseTest, theAreaSellsNoCapacityLevelPastWhatTheSlotsHold) {
  StoreHouse& s = startedStore(30);
  EXPECT_EQ(s.block->UpgradeLimit("StoreHouseCapacity"), 2);
  // 30 slots at 15 per level support 2 levels. Without the limit, four raises from level 1 would
  // reach 5.
  for (int i = 0; i < 4; ++i) s.block->IncreaseUpgradeLevel("StoreHouseCapacity");
  EXPECT_EQ(s.block->GetUpgradeLevel("StoreHouseCapacity"), 2);
  EXPECT_EQ(s.Capacity(), 30);
}

struct SavedCase {
  const char* name;
  std::int64_t stored;
  int count;
};

class StoreSavedTest : public StoreHouseTest, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(StoreSavedTest, theStoredCountComesBackWithinTheSlots) {
  // At level 2 the capacity equals the 30 slots, so a saved 31 is cut to 30, a saved -4 is raised
  // to 0, and 12 is kept.
  world.prefs().setInt("Yard_StoreHouseCapacity", 2);
  world.prefs().setInt("Yard Store_logCount", GetParam().stored);
  StoreHouse& s = startedStore(30);
  EXPECT_EQ(s.logCount, GetParam().count);
  EXPECT_EQ(shownSlots(s), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Saves, StoreSavedTest,
                         ::testing::Values(SavedCase{"twelve", 12, 12}, SavedCase{"aboveTheSlots", 31, 30},
                                           SavedCase{"negative", -4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreHouseTest, theCountAndThePlayersTotalSurviveARestart) {
  StoreHouse& s = startedStore();
  add(s, 7);
  // Destroying the area takes the store house with it, so `s` must not be used from here on. The
  // prefs stay with the world, and only what was saved there can reach the second store.
  world.destroy(s.block->gameObject());
  world.destroy(*character);
  frames(1);
  StoreHouse& again = startedStore();
  EXPECT_EQ(again.logCount, 7);
  EXPECT_EQ(shownSlots(again), 7);
  EXPECT_EQ(PlayerController::instance->objAmount, 7);
}

// A log sent with ReceiveLog holds a slot until it lands: room is judged by stored plus travelling
// logs, while logCount and the marker wait for the landing. Here 14 + 1 = 15 closes the store to
// the second log.
TEST_F(StoreHouseTest, twoCarriersSendingLogsAtTheLastFreeSlotNeverOverfillIt) {
  StoreHouse& s = startedStore();
  add(s, 14);
  GameObject& first = world.createObject("Log1");
  GameObject& second = world.createObject("Log2");
  const glm::vec3 lastSlot = s.GetLastPosition();
  EXPECT_EQ(lastSlot, s.gameObject().child(14)->position());
  ASSERT_TRUE(s.ReceiveLog(first));
  EXPECT_TRUE(s.IsFull()) << "the log on its way holds the last slot";
  EXPECT_FALSE(s.ReceiveLog(second)) << "the second carrier keeps its log";
  EXPECT_FALSE(s.uiMax->activeSelf()) << "the marker waits for the log to land";
  Ref<GameObject> kept(&second);
  run(0.2);
  EXPECT_EQ(s.logCount, 15);
  EXPECT_TRUE(s.uiMax->activeSelf());
  EXPECT_EQ(PlayerController::instance->objAmount, 15);
  EXPECT_TRUE(kept) << "a refused log is not destroyed";
}

TEST_F(StoreHouseTest, logsSentOneAfterAnotherAimAtSuccessiveSlots) {
  StoreHouse& s = startedStore();
  GameObject& first = world.createObject("Log1");
  GameObject& second = world.createObject("Log2");
  ASSERT_TRUE(s.ReceiveLog(first));
  // With no log stored and one on its way, the next slot to aim at is child 0 + 1.
  EXPECT_EQ(s.GetLastPosition(), s.gameObject().child(1)->position());
  ASSERT_TRUE(s.ReceiveLog(second));
  run(0.2);
  EXPECT_EQ(s.logCount, 2);
  EXPECT_EQ(shownSlots(s), 2);
}

// The held slot has to be given back when the travelling log is destroyed; otherwise the store
// would go on counting as full with 14 logs.
TEST_F(StoreHouseTest, aLogDestroyedOnItsWayFreesItsSlot) {
  StoreHouse& s = startedStore();
  add(s, 14);
  GameObject& log = world.createObject("Log1");
  ASSERT_TRUE(s.ReceiveLog(log));
  world.destroy(log);
  frames(1);
  EXPECT_FALSE(s.IsFull());
  EXPECT_EQ(s.logCount, 14);
}

}  // namespace
}  // namespace tw
