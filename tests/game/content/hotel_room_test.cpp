// A hotel room as content builds one (tests/game/content/scenes/hotel_room.json: a room of three
// stars with one hotel bed and its cleaning station, the business player, a spawner with a guest
// template and an exit), loaded the way the game loads a level and played in it: a guest walks
// to the room and sleeps 6 s on its own, paying 4 per star; the cleaning station shows and the
// player standing on it cleans the room in 6 s, stepping off pausing it; the clean room pays 10
// to 19, its bed takes the next guest and the station hides 3 s later. The scene also passes the
// content checker. No entry route of the level sends guests to rooms, so the test sends them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "game/business/bed.h"
#include "game/business/block.h"
#include "game/business/clean.h"
#include "game/business/customer.h"
#include "game/business/player_controller.h"
#include "game/business/registry.h"
#include "game/business/spawn_manager.h"
#include "level_world.h"

namespace tw::level_test {
namespace {

const std::string kScene = std::string(TW_SOURCE_DIR) + "/tests/game/content/scenes/hotel_room.json";

class HotelRoom : public LevelWorld, public ::testing::WithParamInterface<double> {
 protected:
  HotelRoom() : LevelWorld(kScene) {
    step(frame(), frame());
    player = PlayerController::instance;
    room = world.find("Room1")->getComponent<Block>();
    bed = world.find("Room1/Bed1")->getComponent<Bed>();
    station = world.find("Room1/CleanStation")->getComponent<Clean>();
  }
  double frame() const { return 1.0 / GetParam(); }
  void run(double seconds) { step(seconds, frame()); }
  bool runUntil(const std::function<bool()>& done, double limit) {
    for (double t = 0; t < limit; t += frame()) {
      if (done()) return true;
      run(frame());
    }
    return done();
  }
  void sendGuest() {
    Customer* guest = SpawnManager::instance->spawnFollowUp(world.find("SpawnManager")->position());
    ASSERT_NE(guest, nullptr);
    guest->GoToRoom();
  }
  // The player put on (or off) the cleaning spot, as a walk there would end.
  void standOnStation(bool on) {
    const glm::vec3 spot = world.find("Room1/CleanStation/CleanTrigger")->position();
    player->gameObject().setPosition(on ? spot : spot + glm::vec3(0, 0, -3));
  }

  PlayerController* player = nullptr;
  Block* room = nullptr;
  Bed* bed = nullptr;
  Clean* station = nullptr;
};

TEST(HotelRoomScene, passesTheContentChecker) {
  EXPECT_EQ(std::system((std::string(TW_THUMBWORKS) + " check \"" + kScene + "\" > /dev/null").c_str()), 0);
}

TEST_P(HotelRoom, aGuestSleepsAndPaysByStarsThenThePlayerCleansTheRoomWithAPauseAndItTakesTheNextGuest) {
  ASSERT_TRUE(player && room && bed && station);
  EXPECT_EQ(room->starCount, 3);
  ASSERT_TRUE(registry::contains(room->waitingBeds, bed));
  const int start = player->cashAmount;

  sendGuest();
  ASSERT_TRUE(runUntil([&] { return bed->isFull; }, 20)) << "the guest reaches the room";
  const double laid = world.time().time;
  ASSERT_TRUE(runUntil([&] { return !bed->isFull; }, 8));
  EXPECT_NEAR(world.time().time - laid, 6.0, 2 * frame()) << "a guest sleeps 6 s";
  run(1);
  EXPECT_EQ(player->cashAmount - start, 12) << "4 for each of the room's 3 stars";
  EXPECT_TRUE(station->gameObject().activeSelf()) << "the station shows: the room waits for cleaning";
  EXPECT_FALSE(registry::contains(room->waitingBeds, bed)) << "no guest before the room is clean";
  ASSERT_TRUE(registry::contains(SpawnManager::instance->roomsWaitingToClean, bed));

  // 3 s on the spot, 2 s off, then on until clean: 6 s of standing in all.
  const int beforeCleaning = player->cashAmount;
  standOnStation(true);
  run(3);
  EXPECT_TRUE(station->isMedicating);
  standOnStation(false);
  run(2);
  EXPECT_FALSE(station->isMedicating) << "stepping off pauses";
  const int kept = ServiceProgress::stored(world, station->progressKey());
  EXPECT_NEAR(kept, 50, 4) << "and keeps the percentage";
  standOnStation(true);
  ASSERT_TRUE(runUntil([&] { return station->isMedicating; }, 1)) << "back on the spot";
  const double resumed = world.time().time;
  ASSERT_TRUE(runUntil([&] { return station->isMedicated; }, 5));
  EXPECT_NEAR(world.time().time - resumed, (100 - kept) * Clean::kStep, 2 * frame())
      << "the rest from where it stopped, one percent per 0.06 s at any frame rate";
  run(1);
  const int cleaningPaid = player->cashAmount - beforeCleaning;
  EXPECT_GE(cleaningPaid, 10);
  EXPECT_LE(cleaningPaid, 19);
  EXPECT_TRUE(registry::contains(room->waitingBeds, bed)) << "the clean room takes guests again";
  EXPECT_TRUE(SpawnManager::instance->roomsWaitingToClean.empty());
  EXPECT_TRUE(station->gameObject().activeSelf());
  run(2.1);
  EXPECT_FALSE(station->gameObject().activeSelf()) << "hidden 3 s after the cleaning";

  standOnStation(false);
  sendGuest();
  ASSERT_TRUE(runUntil([&] { return bed->isFull; }, 20)) << "the next guest sleeps in the clean room";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, HotelRoom, ::testing::Values(30.0, 60.0), [](const auto& info) {
  return std::to_string(static_cast<int>(info.param)) + "fps";
});

}  // namespace
}  // namespace tw::level_test
