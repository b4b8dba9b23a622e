// The airport's autopilot in a small airport of the test: a hotel room or two whose cleaning
// spots show when their bed has been slept in, an immigration desk that may hold a flagged
// case, and the business player with a stick. What it chooses (a waiting room before a case,
// the nearest room, never a room whose spot is hidden or walled off), and what that does when
// it plays on: the room is cleaned and paid, then the case resolved at the desk.
#include <gtest/gtest.h>

#include "autopilot/airport/airport_pilot.h"
#include "autopilot/airport/airport_view.h"
#include "autopilot/autopilot_hud.h"
#include "autopilot/autopilot_persona.h"
#include "engine/control/character_mover.h"
#include "engine/input/virtual_joystick.h"
#include "game/airport/red_light.h"
#include "game/business/ui_worker.h"
#include "game/shell/carrying_player.h"
#include "game/shell/object_lock.h"
#include "tests/game/airport/airport_world.h"

namespace tw::airport_test {
namespace {

using Job = AirportPilot::Job;

class AirportPilotTest : public AirportWorld {
 protected:
  AirportPilotTest() {
    makeHud(true);
    player = &walkingPlayer({0, 0, 0});
    GameObject& stick = world.createObject("Stick");
    CharacterMover& mover = player->gameObject().addComponent<CharacterMover>();
    mover.joystick = &stick.addComponent<VirtualJoystick>();
    gate = &immigration();
    police = &desk(*gate, "Desk1", 0);
  }

  // A hotel room whose cleaning station stands at (x, 0, z), its bed 3 m further on.
  Clean& room(const std::string& name, float x, float z) {
    Block& r = area(name);
    spawner->rooms.emplace_back(&r);
    Bed& b = bed(r, "Bed", Bed::BedType::Hotel, x, z + 3);
    return cleanStation(r, b, x, z);
  }
  // Its guest has slept: the bed waits for cleaning and the station shows.
  void slept(Clean& station) {
    station.bed->LayPerson();
    station.bed->CompleteMedicating();
  }
  // The room's object: the station stands in it.
  static GameObject& roomOf(const Clean& station) { return *station.gameObject().parent(); }
  bool waits(const Clean& station) const {
    return registry::contains(spawner->roomsWaitingToClean, station.bed.get());
  }

  AirportView see() {
    frames(2);
    return AirportView::find(world);
  }

  PlayerController* player = nullptr;
  Block* gate = nullptr;
  Police* police = nullptr;
};

TEST_F(AirportPilotTest, aWaitingRoomComesBeforeACaseTheNearestRoomFirstAndOnlyOneItCanReach) {
  struct Case {
    const char* what;
    bool nearSlept, farSlept, nearHidden, nearWalledOff, flagged;
    Job job;
    const char* station;  // the room's name, for a cleaning
  };
  const Case cases[] = {
      {"nothing calls", false, false, false, false, false, Job::Wait, ""},
      {"a case alone", false, false, false, false, true, Job::Resolve, ""},
      {"a room before the case", false, true, false, false, true, Job::Clean, "Far"},
      {"the nearer of two rooms", true, true, false, false, true, Job::Clean, "Near"},
      {"a hidden spot is no spot", true, true, true, false, false, Job::Clean, "Far"},
      {"nor is one no walk reaches", true, false, false, true, true, Job::Resolve, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clean& near = room("Near", 4, 0);
    Clean& far = room("Far", -12, -8);
    frames(1);
    if (c.nearSlept) slept(near);
    if (c.farSlept) slept(far);
    if (c.nearHidden) near.gameObject().setActive(false);
    if (c.nearWalledOff) near.gameObject().setPosition({60, 0, 0});  // off the floor
    if (c.flagged) flaggedAt(*police);
    AirportView view = see();
    ASSERT_EQ(view.cleaning.size(), 2u);
    ASSERT_EQ(view.desks.size(), 1u);
    const AirportPilot::Choice choice = AirportPilot::next(view);
    EXPECT_EQ(choice.job, c.job);
    if (c.job == Job::Clean) {
      EXPECT_EQ(roomOf(*view.cleaning[choice.index].clean).name(), c.station);
    }
    // The next case starts from an empty airport.
    police->ResolveIssue(nullptr);
    spawner->roomsWaitingToClean.clear();
    spawner->rooms.clear();
    world.destroy(roomOf(near));
    world.destroy(roomOf(far));
    frames(1);
  }
}

TEST_F(AirportPilotTest, followsTheSignNotTheRoomsItHasNotBeenToldAbout) {
  // The sign pictures the counter: a room that waits all the same is not what it calls for.
  Clean& station = room("Room1", 4, 0);
  frames(1);
  slept(station);
  GameObject& sign = world.createObject("Sign");
  GameObject& pictures = world.createObject("Root", &sign);
  GameObject& hotel = world.createObject("Hotel", &pictures);
  GameObject& counter = world.createObject("Counter", &pictures);
  auto& light = sign.addComponent<RedLight>();
  light.root = &pictures;
  light.thumbList = {&hotel, &counter};
  AirportView view = see();
  ASSERT_EQ(view.sign(), "Hotel") << "the sign follows the spawner";
  EXPECT_EQ(AirportPilot::next(view).job, Job::Clean);
  light.spawner = nullptr;  // the sign stays as it is shown now
  hotel.setActive(false);
  counter.setActive(true);
  EXPECT_EQ(view.sign(), "Counter");
  EXPECT_EQ(AirportPilot::next(view).job, Job::Wait);
  pictures.setActive(false);
  EXPECT_EQ(view.sign(), "");
}

TEST_F(AirportPilotTest, holdsBackAnotherHotelRoomWhileARoomStandsFree) {
  // Room2 for sale: its content, revealed by the lock, stands in the room's area.
  Clean& first = room("Room1", 4, 0);
  Block& second = area("Room2");
  spawner->rooms.emplace_back(&second);
  GameObject& content = world.createObject("Room", &second.gameObject());
  content.setActive(false);
  GameObject& locks = world.createObject("Locks");
  GameObject& lockObject = world.createObject("Room2", &locks);
  lockObject.setPosition({-6, 0, -4});
  volume(std::string(station::kObjectTrigger), {-6, 1, -4}, &lockObject);
  auto& lock = lockObject.addComponent<ObjectLock>();
  lock.unlockPrice = 200;
  lock.blockObj = &content;
  // And a lock that opens something else.
  GameObject& gateObject = world.createObject("Gate", &locks);
  volume(std::string(station::kObjectTrigger), {6, 1, -4}, &gateObject);
  auto& gateLock = gateObject.addComponent<ObjectLock>();
  gateLock.unlockPrice = 300;
  gateLock.blockObj = &world.createObject("Hall", &gate->gameObject());

  AirportView view = see();
  ASSERT_EQ(view.business.locks.size(), 2u);
  EXPECT_EQ(view.roomsNotNeeded(), std::vector<const ObjectLock*>{&lock}) << "Room1's bed is free";
  player->cashAmount = 250;
  const auto offer =
      BusinessPilot::cheapestOffer(view.business, AirportPilot::kPriority, nullptr, view.roomsNotNeeded());
  ASSERT_TRUE(offer);
  EXPECT_EQ(view.business.locks[offer->index].lock.get(), &gateLock) << "saved for, though dearer";
  slept(first);
  frames(1);
  EXPECT_TRUE(view.roomsNotNeeded().empty()) << "the only room waits for cleaning";
}

TEST_F(AirportPilotTest, aLockComesBeforeStaffUnlessTheSignsAreaCanHireNow) {
  // A lock for 400 and two areas with a hire for 500 each, the counter first in the level.
  GameObject& lockObject = world.createObject("Lock");
  volume(std::string(station::kObjectTrigger), {-6, 1, -4}, &lockObject);
  auto& lock = lockObject.addComponent<ObjectLock>();
  lock.unlockPrice = 400;
  lock.blockObj = &world.createObject("Hall");
  const auto hiringArea = [this](const std::string& name, float x) -> Block& {
    Block& b = area(name);
    b.initWorkers = 1;
    b.maxWorkers = 2;
    for (const char* staff : {"Staff1", "Staff2"})
      b.officeWorkers.emplace_back(&world.createObject(staff, &b.gameObject()));
    volume(std::string(station::kUIUpgradeTrigger), {x, 1, -8}, &b.gameObject());
    return b;
  };
  Block& counter = hiringArea("Counter", -4);
  Block& food = hiringArea("FoodCourt", 4);
  world.createObject("Hiring", hud->uiUpgradeManager.get()).addComponent<UiWorker>();
  AirportView view = see();
  ASSERT_EQ(view.business.panelSpots.size(), 2u);

  using Priority = BusinessPilot::Priority;
  struct Case {
    Priority priority;
    Block* preferred;
    int cash;
    const Block* hiresIn;  // null: the lock
  };
  const Case cases[] = {
      {Priority::LocksFirst, nullptr, 0, nullptr},   // saved for, whatever the cash
      {Priority::Cheapest, nullptr, 0, nullptr},     // cheaper
      {Priority::HiresFirst, nullptr, 0, &counter},  // the first of equal prices
      {Priority::LocksFirst, &food, 600, &food},     // the sign's area, paid now
      {Priority::HiresFirst, &food, 600, &food},     // before the counter's
      {Priority::LocksFirst, &food, 450, nullptr},   // not paid: the order decides
      {Priority::LocksFirst, &counter, 600, &counter},
  };
  for (const Case& c : cases) {
    player->cashAmount = c.cash;
    const auto offer = BusinessPilot::cheapestOffer(view.business, c.priority, c.preferred);
    ASSERT_TRUE(offer);
    SCOPED_TRACE(::testing::Message() << "priority " << static_cast<int>(c.priority) << ", cash " << c.cash);
    if (!c.hiresIn) {
      EXPECT_EQ(offer->job, BusinessPilot::Job::Pay);
      continue;
    }
    ASSERT_EQ(offer->job, BusinessPilot::Job::Hire);
    EXPECT_EQ(view.business.panelSpots[offer->index].block.get(), c.hiresIn);
    EXPECT_EQ(offer->price, UiWorker::kHirePriceStep);
  }
}

TEST_F(AirportPilotTest, cleansTheWaitingRoomThenResolvesTheCaseAtTheDesk) {
  Clean& station = room("Room1", 6, -6);
  frames(1);
  slept(station);
  Customer& flagged = flaggedAt(*police);
  AirportView view = see();
  HudHands hands(world);
  AirportPilot pilot(*findPersona("focused"), 1);
  const int cashBefore = player->cashAmount;
  double cleanedAt = -1, resolvedAt = -1;
  for (double t = 0; t < 40 && (cleanedAt < 0 || resolvedAt < 0); t += kFrame) {
    pilot.beforeFrame(view, hands);
    world.step(kFrame);
    if (cleanedAt < 0 && !waits(station)) cleanedAt = t;
    if (resolvedAt < 0 && !police->holdsSecurityCase()) resolvedAt = t;
  }
  // The pay is counted in, a unit at a time, and the pilot looks once more.
  for (double t = 0; t < 2; t += kFrame) {
    pilot.beforeFrame(view, hands);
    world.step(kFrame);
  }
  ASSERT_GE(cleanedAt, 0) << "the room was never cleaned";
  ASSERT_GE(resolvedAt, 0) << "the case was never resolved";
  EXPECT_LT(cleanedAt, resolvedAt) << "the room first";
  EXPECT_GE(cleanedAt, Clean::kStep * 100) << "a cleaning takes its 6 s";
  EXPECT_TRUE(registry::contains(roomOf(station).getComponent<Block>()->waitingBeds, station.bed.get()))
      << "the bed is free again";
  EXPECT_TRUE(isFree(*gate, *police));
  EXPECT_FALSE(isWaiting(*gate, flagged));
  // A clean room pays 10 to 19, a resolved case 5 to 9.
  const int earned = player->cashAmount - cashBefore;
  EXPECT_GE(earned, Clean::kMinPay + Police::kMinPay);
  EXPECT_LE(earned, Clean::kMaxPay + Police::kMaxPay);
  EXPECT_EQ(pilot.stats().roomsCleaned, 1);
  EXPECT_EQ(pilot.stats().casesResolved, 1);
  EXPECT_EQ(pilot.stats().failedWalks, 0);
}

}  // namespace
}  // namespace tw::airport_test
