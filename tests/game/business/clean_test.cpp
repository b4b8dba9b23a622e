// Hotel rooms: a slept-in bed waiting for its room to be cleaned, the player cleaning it by
// standing on the station (pausing when stepping off), what a clean room pays, the station hiding
// itself, and the spawner's view of the rooms (their free beds, the attention indicator).
#include "game/business/clean.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "business_world.h"
#include "engine/store/pref_store.h"
#include "game/business/register_business.h"
#include "game/business/registry.h"

namespace tw::business_test {
namespace {

using BedType = Bed::BedType;

class CleanTest : public BusinessWorld {
 protected:
  // The player's station table gets its cleaning row.
  CleanTest() { registerBusinessComponents(); }

  // A hotel room "Room1" with 3 stars, its bed and its (hidden) cleaning station 4 m beside it,
  // the room on the spawner's list, and the player out of the way.
  void hotelRoom() {
    p = &walkingPlayer();
    room = &area("Room1");
    room->starCount = 3;
    spawner->rooms = {room};
    hotelBed = &bed(*room, "Bed1", BedType::Hotel, 0, 6);
    station = &cleanStation(*room, *hotelBed, kStationSpot.x, kStationSpot.z);
    world.destroy(*customerTemplate);  // no follow-up customers to walk about
    frames(1);
  }
  // The room's guest has slept: the bed waits for cleaning and the station is shown.
  void slept() {
    hotelBed->LayPerson();
    hotelBed->CompleteMedicating();
    frames(1);
  }
  bool waitsForCleaning() const { return registry::contains(spawner->roomsWaitingToClean, hotelBed); }
  bool displayShown() const { return station->progress->activeSelf(); }

  static inline const glm::vec3 kStationSpot{4, 0, 6};
  PlayerController* p = nullptr;
  Block* room = nullptr;
  Bed* hotelBed = nullptr;
  Clean* station = nullptr;
};

TEST_F(CleanTest, aSleptInRoomWaitsForCleaningAndTheIndicatorLeadsThePlayerThere) {
  Block& counter = area("Counter");
  spawner->ticketCounterBlock = &counter;
  counter.waitingCustomers.emplace_back(&customerAt({0, 0, -8}));
  hotelRoom();
  EXPECT_EQ(spawner->GetBlockIndicator(), "Counter");
  EXPECT_FALSE(station->gameObject().activeSelf());

  slept();
  EXPECT_TRUE(station->gameObject().activeSelf());
  EXPECT_TRUE(waitsForCleaning());
  EXPECT_FALSE(registry::contains(room->waitingBeds, hotelBed));
  EXPECT_EQ(station->dataKey, "Room1 CleanRoom");
  EXPECT_EQ(station->progressText->text, "0%");
  EXPECT_EQ(spawner->GetBlockIndicator(), "Hotel") << "before the customers at the counter";
  EXPECT_EQ(spawner->GetIndicatorValueByBlockName("Hotel"), 1);
  EXPECT_EQ(spawner->GetIndicatorValueByBlockName("Counter"), 1);
}

TEST_F(CleanTest, thePlayerCleansTheRoomByStandingOnTheStationAndPausesByLeavingIt) {
  hotelRoom();
  slept();
  run(1);
  const int cashBefore = p->cashAmount;
  walkTo(kStationSpot);
  frames(2);
  EXPECT_TRUE(station->isMedicating);
  EXPECT_TRUE(displayShown());
  run(3);
  walkTo(kPlayerSpot);
  frames(2);
  EXPECT_FALSE(station->isMedicating);
  const std::string paused = station->progressText->text;
  const std::int64_t reached = world.prefs().getInt(station->progressKey());
  EXPECT_NEAR(static_cast<double>(reached), 50, 2);
  run(2);
  EXPECT_EQ(station->progressText->text, paused);
  EXPECT_TRUE(waitsForCleaning());

  walkTo(kStationSpot);
  const double from = world.time().time;
  ASSERT_TRUE(runUntil([&] { return station->isMedicated; }, 5));
  EXPECT_NEAR(world.time().time - from, (100 - reached) * Clean::kStep, 3 * kFrame)
      << "resumed, not restarted";
  EXPECT_FALSE(displayShown());
  EXPECT_FALSE(waitsForCleaning());
  EXPECT_TRUE(registry::contains(room->waitingBeds, hotelBed));
  EXPECT_EQ(spawner->GetWaitingBedsOfRooms().size(), 1u);
  EXPECT_EQ(spawner->GetBlockIndicator(), "");
  run(1.5);
  const int paid = p->cashAmount - cashBefore;
  EXPECT_GE(paid, 10);
  EXPECT_LE(paid, 19);

  // Reset 2 s after, hidden 3 s after; a next guest's night shows it again, ready to clean.
  run(0.55);
  EXPECT_EQ(world.prefs().getInt(station->progressKey()), 0);
  EXPECT_EQ(station->progressText->text, "0%");
  EXPECT_TRUE(station->gameObject().activeSelf());
  run(1);
  EXPECT_FALSE(station->gameObject().activeSelf());
  EXPECT_FALSE(station->isMedicated || station->isMedicating);
  walkTo(kPlayerSpot);
  frames(2);
  slept();
  walkTo(kStationSpot);
  frames(2);
  EXPECT_TRUE(station->isMedicating);
}

TEST_F(CleanTest, aCleanRoomPaysTenToNineteenWithTheMoneySound) {
  soundManager();
  hotelRoom();
  std::set<int> paid;
  int sounded = 0;
  for (int round = 0; round < 60; ++round) {
    MoneySounds sounds;
    registry::append(spawner->roomsWaitingToClean, Ref<Bed>(hotelBed));
    station->gameObject().setActive(true);
    frames(1);
    const int before = p->cashAmount;
    station->StartMedicate();
    run(9.5, 1.0 / 30);  // paid, and the station hidden again
    paid.insert(p->cashAmount - before);
    sounded += sounds.count() > 0 ? 1 : 0;
  }
  EXPECT_EQ(*paid.begin(), 10);
  EXPECT_EQ(*paid.rbegin(), 19);
  EXPECT_EQ(paid.size(), 10u);
  EXPECT_EQ(sounded, 60);
  EXPECT_EQ(station->cleanings, 60) << "the count a run's report reads";
}

TEST_F(CleanTest, aStationShownWithoutASleptInBedNeitherCleansNorPays) {
  hotelRoom();
  station->gameObject().setActive(true);
  frames(1);
  walkTo(kStationSpot);
  run(8);
  EXPECT_FALSE(station->isMedicating || station->isMedicated);
  EXPECT_EQ(p->cashAmount, 0);
  EXPECT_EQ(station->cleanings, 0);
  EXPECT_EQ(room->waitingBeds.size(), 1u);
  // A guest on the bed meanwhile would otherwise find a second guest sent to it.
  hotelBed->LayPerson();
  station->StartMedicate();
  EXPECT_FALSE(station->isMedicating);
}

struct CleanPace {
  double fps;
};
void PrintTo(const CleanPace& c, std::ostream* os) { *os << c.fps << " fps"; }

class CleaningPace : public CleanTest, public ::testing::WithParamInterface<CleanPace> {};

TEST_P(CleaningPace, aCleaningTakesSixSecondsAtAnyFrameRate) {
  hotelRoom();
  slept();
  const double dt = 1.0 / GetParam().fps;
  const double from = world.time().time;
  station->StartMedicate();
  ASSERT_TRUE(runUntil([&] { return station->isMedicated; }, 10, dt));
  EXPECT_NEAR(world.time().time - from, 6.0, dt + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, CleaningPace, ::testing::Values(CleanPace{60}, CleanPace{30}));

// --- The spawner's rooms ---------------------------------------------------------------------

TEST_F(CleanTest, theRoomsFreeBedsComeRoomByRoomAndABedIsTakenOffEveryRoomThatListsIt) {
  Block& a = area("RoomA");
  Block& b = area("RoomB");
  Bed& a1 = bed(a, "Bed1", BedType::Hotel, -6, 6);
  Bed& a2 = bed(a, "Bed2", BedType::Hotel, -3, 6);
  Bed& b1 = bed(b, "Bed1", BedType::Hotel, 3, 6);
  frames(1);
  spawner->rooms = {&b, &a};
  std::vector<Ref<Bed>> free = spawner->GetWaitingBedsOfRooms();
  ASSERT_EQ(free.size(), 3u);
  EXPECT_EQ(free[0].get(), &b1);
  EXPECT_EQ(free[1].get(), &a1);
  EXPECT_EQ(free[2].get(), &a2);

  b.waitingBeds.emplace_back(&a2);  // listed by two rooms
  spawner->RemoveBedFromfRooms(a2);
  EXPECT_FALSE(registry::contains(a.waitingBeds, &a2));
  EXPECT_FALSE(registry::contains(b.waitingBeds, &a2));
  EXPECT_EQ(spawner->GetWaitingBedsOfRooms().size(), 2u);

  // A guest's route takes its bed off the rooms' free beds.
  Customer& guest = customerAt(kSpawn);
  guest.GoToRoom();
  EXPECT_EQ(spawner->GetWaitingBedsOfRooms().size(), 1u);
  EXPECT_TRUE(guest.currentNavTarget == "RoomA Bed1" || guest.currentNavTarget == "RoomB Bed1");
}

}  // namespace
}  // namespace tw::business_test
