// Ten minutes of the shipped salon at 30 frames a second, watched frame by frame in a world of
// the test: what the binary's output cannot show. Customers come in no faster than one every
// 1.5 s and never more than one per officer, none while fewer than 5 lobby seats are free; each
// check-in pays 5 to 9; and no customer stands about away from a station.
#include <algorithm>
#include <map>

#include "game/business/block.h"
#include "game/business/customer.h"
#include "game/business/officer.h"
#include "game/business/player_controller.h"
#include "game/business/registry.h"
#include "game/business/spawn_manager.h"
#include "game/shell/ui_manager.h"
#include "level_world.h"

namespace tw::level_test {
namespace {

constexpr double kFps30 = 1.0 / 30;
constexpr double kRunSeconds = 600;
// A payment of 9 units takes 0.6 s at 30 frames a second (each 0.05 s wait for the next unit
// ends on a frame boundary, 1/15 s later): check-ins closer together than this share one count.
constexpr double kPaymentSpan = 0.65;
constexpr double kMaxStill = 30;

class SalonWorld : public LevelWorld {
 protected:
  SalonWorld() : LevelWorld("scenes/salon.json") {}
};

struct Walker {
  Ref<Customer> customer;  // a gone customer's address may come back with the next one
  glm::vec3 lastPosition{0.0f};
  double stillSince = 0;
};

struct CheckInGroup {
  int checkIns = 0;
  int cashBefore = 0;  // at the end of the frame before the group's first check-in
};

TEST_F(SalonWorld, customersComeInAtTheCountersPaceAndPayForEveryCheckIn) {
  step(kFps30, kFps30);
  ASSERT_NE(UiManager::instance, nullptr);
  UiManager::instance->TapToStart();
  SpawnManager* spawner = SpawnManager::instance;
  PlayerController* player = PlayerController::instance;
  ASSERT_NE(spawner, nullptr);
  ASSERT_NE(player, nullptr);
  Block* lobby = spawner->checkinLobbyBlock.get();
  ASSERT_NE(lobby, nullptr);
  const std::vector<Officer*> officers = world.findObjectsOfType<Officer>(true);
  std::map<std::string, const Officer*> officerByKey;

  std::vector<Walker> walkers;
  std::vector<double> spawnTimes;
  std::map<std::string, double> lastSpawnFor;  // officer key -> time of its last new customer
  std::vector<bool> serving(officers.size(), false);
  std::vector<CheckInGroup> groups;
  double lastCheckInAt = -1;
  int cashBefore = player->cashAmount;
  std::size_t freeSeatsBefore = registry::count(lobby->waitingChairs);
  int spawnsWithFewSeats = 0, stillTooLong = 0;
  std::string stillExample;

  for (double t = kFps30; t < kRunSeconds; t += kFps30) {
    world.step(kFps30);
    clock.advance(kFps30);
    const double now = world.time().time;
    for (const Officer* o : officers)
      if (!o->dataKey.empty()) officerByKey[o->dataKey] = o;
    const std::size_t freeSeats = registry::count(lobby->waitingChairs);

    // New customers: those walking to an officer are the spawner's, the others follow-ups of
    // the seats.
    std::map<std::string, int> atCounter;
    std::erase_if(walkers, [](const Walker& w) { return !w.customer; });
    for (Customer* c : world.findObjectsOfType<Customer>()) {
      if (!c->gameObject().activeInHierarchy()) continue;
      const bool toOfficer = officerByKey.count(c->currentNavTarget) > 0;
      if (toOfficer && !c->isActive) ++atCounter[c->currentNavTarget];
      auto known = std::find_if(walkers.begin(), walkers.end(),
                                [&](const Walker& w) { return w.customer.get() == c; });
      if (known == walkers.end()) {
        known = walkers.insert(walkers.end(), {Ref<Customer>(c), c->gameObject().position(), now});
        if (toOfficer && !c->isChecking) {
          if (!spawnTimes.empty()) {
            EXPECT_GE(now - spawnTimes.back(), 1.5 - 1e-6) << "at " << now;
          }
          if (auto it = lastSpawnFor.find(c->currentNavTarget); it != lastSpawnFor.end()) {
            EXPECT_GE(now - it->second, 1.5 - 1e-6) << c->currentNavTarget;
          }
          lastSpawnFor[c->currentNavTarget] = now;
          spawnTimes.push_back(now);
          if (std::max(freeSeats, freeSeatsBefore) < SpawnManager::kMinFreeLobbySeats) ++spawnsWithFewSeats;
        }
      }
      // Standing still counts only away from the desk the customer was sent to.
      Walker& w = *known;
      const glm::vec3 p = c->gameObject().position();
      bool atStation = false;
      if (auto it = officerByKey.find(c->currentNavTarget);
          it != officerByKey.end() && it->second->GetAITarget())
        atStation = glm::length(p - it->second->GetAITarget()->position()) < 1.0f;
      if (glm::length(p - w.lastPosition) > 0.01f || atStation) {
        w.lastPosition = p;
        w.stillSince = now;
      } else if (now - w.stillSince > kMaxStill && stillExample.empty()) {
        ++stillTooLong;
        stillExample = pathOf(c->gameObject()) + " going to \"" + c->currentNavTarget + "\"";
      }
    }
    for (const auto& [key, count] : atCounter) EXPECT_LE(count, 1) << key << " at " << now;

    // Check-ins end when an officer lets its customer go; each starts its pay at once.
    for (std::size_t i = 0; i < officers.size(); ++i) {
      const bool busy = static_cast<bool>(officers[i]->currCustomer);
      if (serving[i] && !busy) {
        if (lastCheckInAt < 0 || now - lastCheckInAt >= kPaymentSpan) groups.push_back({0, cashBefore});
        ++groups.back().checkIns;
        lastCheckInAt = now;
      }
      serving[i] = busy;
    }
    cashBefore = player->cashAmount;
    freeSeatsBefore = freeSeats;
  }
  // The last group's payment finishes in the second after the loop, unless it was over already:
  // a check-in that ends in that second is no group's, and its pay must not count as the last's.
  const int cashAtLoopEnd = player->cashAmount;
  const bool lastGroupPaid = lastCheckInAt >= 0 && world.time().time - lastCheckInAt >= kPaymentSpan;
  step(1.0, kFps30);

  // Ten minutes of two officers: well over a hundred customers.
  EXPECT_GT(spawnTimes.size(), 100u);
  EXPECT_EQ(spawnsWithFewSeats, 0);
  EXPECT_EQ(stillTooLong, 0) << stillExample;
  ASSERT_GT(groups.size(), 100u);
  int single = 0;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const int after = g + 1 < groups.size() ? groups[g + 1].cashBefore
                      : lastGroupPaid       ? cashAtLoopEnd
                                            : player->cashAmount;
    const int paid = after - groups[g].cashBefore;
    EXPECT_GE(paid, 5 * groups[g].checkIns) << "check-in group " << g;
    EXPECT_LE(paid, 9 * groups[g].checkIns) << "check-in group " << g;
    if (groups[g].checkIns == 1) ++single;
  }
  // Mostly one check-in at a time, so the bounds hold for each payment, not only on average.
  EXPECT_GT(single * 10, static_cast<int>(groups.size()) * 8);
}

// The lobby's rule, watched where it bites: with the seats kept full the counter stays empty.
TEST_F(SalonWorld, noCustomerIsSentInWhileFewerThanFiveLobbySeatsAreFree) {
  step(kFps30, kFps30);
  SpawnManager* spawner = SpawnManager::instance;
  ASSERT_NE(spawner, nullptr);
  Block* lobby = spawner->checkinLobbyBlock.get();
  ASSERT_NE(lobby, nullptr);
  ASSERT_GE(registry::count(lobby->waitingChairs), 6u) << "the lobby has at least six seats";
  // All but four seats taken off the free list, as customers on their way to them would.
  while (registry::count(lobby->waitingChairs) > SpawnManager::kMinFreeLobbySeats - 1)
    lobby->waitingChairs.pop_back();
  const int before = spawner->spawnCount;
  step(10, kFps30);
  EXPECT_EQ(spawner->spawnCount, before);
  EXPECT_TRUE(world.findObjectsOfType<Customer>().empty());
}

}  // namespace
}  // namespace tw::level_test
