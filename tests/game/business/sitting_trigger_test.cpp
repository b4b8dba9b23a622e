// Seats: the key and registration, sitting down with the request icon for each kind of
// customer, the lobby hand-over (1.5 s, then a look every 0.25 s, the seat free 3 s after its
// customer left) and a served request that pays and sends the customer out.
#include "game/business/sitting_trigger.h"

#include <gtest/gtest.h>

#include <set>

#include "business_world.h"
#include "game/business/registry.h"

namespace tw::business_test {
namespace {

// Follows one lobby seat through a customer's stay. The fixture builds the area and the seat and
// steps one frame; a test then sets a customer type, sits it down, moves the clock by hand and
// reads the outcome from the seat, the area's waitingChairs and usedChairs, and the list of
// walking customers. The timed hand-over is probed two frames short of a limit and again two
// frames past it.
class SeatTest : public BusinessWorld {
 protected:
  SeatTest() {
    lobby = &area("Lobby");
    s = &seat(*lobby, "Seat1", 0, 4);
    frames(1);
  }
  void sit(CustomerType type) {
    s->customerType = type;
    s->SitDown();
  }
  // The names come in child order and as a full list, so an icon left over from an earlier
  // customer makes the comparison fail.
  std::vector<std::string> shownIcons() const {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < s->requestTypeRoot->childCount(); ++i)
      if (s->requestTypeRoot->child(i)->activeSelf()) shown.push_back(s->requestTypeRoot->child(i)->name());
    return shown;
  }
  // Both halves are needed: during a hand-over the person is already gone while isActive stays
  // set, and a seat in that state must not count as free.
  bool isFree() const { return registry::contains(lobby->waitingChairs, s) && !s->isActive; }

  Block* lobby = nullptr;
  SittingTrigger* s = nullptr;
};

TEST_F(SeatTest, aSeatIsKnownByItsAreaItsGrandparentAndItsNameAndStartsFree) {
  EXPECT_EQ(s->dataKey, "Lobby Wing Seat1");
  EXPECT_EQ(s->block.get(), lobby);
  EXPECT_TRUE(isFree());
  EXPECT_EQ(s->GetAITarget(), s->gameObject().findChild("SitTrigger"));
}

struct SitCase {
  CustomerType type;
  std::vector<std::string> icons;  // shown; a kind with no icon of its name shows none
  bool virus;
};
void PrintTo(const SitCase& c, std::ostream* os) {
  *os << describeEnum(c.type).nameOf(static_cast<int>(c.type)).value_or("?");
}

class SittingDown : public SeatTest, public ::testing::WithParamInterface<SitCase> {};

TEST_P(SittingDown, theSeatShowsItsPersonInAPoseWithTheIconOfTheRequest) {
  const SitCase c = GetParam();
  sit(c.type);
  EXPECT_TRUE(s->isActive);
  EXPECT_TRUE(s->person->activeSelf());
  EXPECT_FALSE(registry::contains(lobby->waitingChairs, s));
  EXPECT_EQ(lobby->usedChairs.size(), 1u);
  // The pose is only held to the range 0 to 2, so the result does not depend on which of the three
  // comes up.
  const int pose = s->animator->getInteger("SitType");
  EXPECT_GE(pose, 0);
  EXPECT_LE(pose, 2);
  EXPECT_EQ(s->virus->activeSelf(), c.virus);
  EXPECT_EQ(shownIcons(), c.icons);
  EXPECT_EQ(s->requestType, SittingTrigger::RequestType::None) << "only fast food asks for a dish";
}

INSTANTIATE_TEST_SUITE_P(Kinds, SittingDown,
                         ::testing::Values(SitCase{CustomerType::FirstAid, {"FirstAid"}, true},
                                           SitCase{CustomerType::Restaurant, {"Restaurant"}, false},
                                           SitCase{CustomerType::HairCut, {"HairCut"}, false},
                                           SitCase{CustomerType::None, {"None"}, false},
                                           SitCase{CustomerType::Bedroom, {}, false}));

TEST_F(SeatTest, aFastFoodCustomerAsksForExactlyOneDishAndEveryDishComesUp) {
  std::set<std::string> asked;
  // If the three dishes are equally likely, the chance that 40 rounds miss one is about 3 *
  // (2/3)^40, less than one in a million, so the final check practically does not fail by bad
  // luck.
  for (int i = 0; i < 40; ++i) {
    sit(CustomerType::FastFood);
    const std::vector<std::string> shown = shownIcons();
    ASSERT_EQ(shown.size(), 1u);
    const auto name = describeEnum(s->requestType).nameOf(static_cast<int>(s->requestType));
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(shown.front(), *name);
    asked.insert(shown.front());
    // Serving frees the seat at once, so the next round can sit down without stepping the clock.
    s->ServiceCustomerRequest(nullptr);
    EXPECT_TRUE(shownIcons().empty());
  }
  EXPECT_EQ(asked, (std::set<std::string>{"Hamburger", "Cola", "Donut"}));
}

// --- Lobby hand-over -------------------------------------------------------------------------

TEST_F(SeatTest, aLobbySeatKeepsItsCustomerWhileTheHairRoomHasNoFreePlace) {
  // This area has no stations and no blockObj. With blockObj unset the room is still waited for,
  // unlike the closed room of the next test.
  Block& wash = area("Wash");
  spawner->hairWashBlock = &wash;
  sit(CustomerType::None);
  const std::size_t walking = customers().size();
  // Ten seconds cover the first look at 1.5 s and over thirty later ones, so a late release would
  // show.
  run(10);
  EXPECT_TRUE(s->isActive);
  EXPECT_TRUE(s->person->activeSelf());
  EXPECT_EQ(customers().size(), walking) << "nobody is sent on";
  EXPECT_EQ(shownIcons(), std::vector<std::string>{"None"});
}

// A room not bought yet has no stations to free up: waiting for it would fill the lobby and stop
// the counter. Once its content is shown the lobby waits for it again.
TEST_F(SeatTest, aHairRoomStillBehindItsLockLetsTheLobbyCustomerGoOnAndAnOpenOneKeepsIt) {
  Block& wash = area("Wash");
  GameObject& room = world.createObject("Room", &wash.gameObject());
  wash.blockObj = &room;
  room.setActive(false);
  spawner->hairWashBlock = &wash;
  spawner->spawnCount = 1;
  sit(CustomerType::None);
  run(1.5 + 2 * kFrame);
  ASSERT_EQ(customers().size(), 1u) << "sent on after the first look";
  EXPECT_TRUE(customers().front()->isLeaving()) << "and, the room being closed, out of the door";
  run(3 + 2 * kFrame);
  ASSERT_TRUE(isFree());

  // Only the room's content changes; the area still has no basin, so the different outcome comes
  // from the lock alone.
  room.setActive(true);
  sit(CustomerType::None);
  run(10);
  EXPECT_TRUE(s->isActive) << "an open room with no free basin is waited for";
}

TEST_F(SeatTest, withoutTheHairRoomTheLobbyLetsItsCustomerGoAfter15sAndIsFree3sLater) {
  // The helper sit bypasses the spawner, so the count is set by hand; the hand-over is then
  // expected to bring it down to 0.
  spawner->spawnCount = 1;
  sit(CustomerType::HairCut);
  run(1.5 - 2 * kFrame);
  EXPECT_TRUE(s->person->activeSelf());
  EXPECT_TRUE(customers().empty());
  run(4 * kFrame);
  EXPECT_FALSE(s->person->activeSelf());
  EXPECT_TRUE(shownIcons().empty());
  ASSERT_EQ(customers().size(), 1u);
  const Customer& next = *customers().front();
  EXPECT_LT(glm::distance(next.gameObject().position(), s->aiTarget->position()), 0.3f)
      << "the next customer appears at the seat's leaving point";
  EXPECT_TRUE(next.isLeaving()) << "and, with no hair room to go to, walks out";
  EXPECT_EQ(spawner->spawnCount, 0);
  EXPECT_TRUE(s->isActive) << "the seat is still taken";
  EXPECT_FALSE(isFree());
  // The customer left about two frames ago, so this stops two frames short of the 3 s, and the
  // next four frames end two past it.
  run(3 - 4 * kFrame);
  EXPECT_FALSE(isFree());
  run(4 * kFrame);
  EXPECT_TRUE(isFree());
  EXPECT_TRUE(lobby->usedChairs.empty());
}

TEST_F(SeatTest, otherKindsOfCustomerWaitForStaff) {
  sit(CustomerType::FirstAid);
  run(5);
  EXPECT_TRUE(s->isActive);
  EXPECT_TRUE(customers().empty());
}

// --- Served requests -------------------------------------------------------------------------

struct ServiceCase {
  bool byWorker;
  bool sounds;
};
void PrintTo(const ServiceCase& c, std::ostream* os) {
  *os << (c.byWorker ? "by a worker" : "with no worker");
}

class Serving : public SeatTest, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(Serving, aServedRequestPaysFiveToNineFreesTheSeatAtOnceAndSendsTheCustomerOut) {
  const ServiceCase c = GetParam();
  PlayerController& p = player();
  soundManager();
  spawner->spawnCount = 1;
  frames(1);
  GameObject& worker = world.createObject("Worker");
  sit(CustomerType::FastFood);
  const SittingTrigger::RequestType asked = s->requestType;
  MoneySounds sounds;
  s->ServiceCustomerRequest(c.byWorker ? &worker : nullptr);
  EXPECT_TRUE(isFree());
  EXPECT_TRUE(lobby->usedChairs.empty());
  EXPECT_FALSE(s->person->activeSelf());
  EXPECT_TRUE(shownIcons().empty());
  EXPECT_EQ(s->requestType, asked) << "kept until the next fast-food customer";
  EXPECT_TRUE(s->psMoney->isPlaying());
  ASSERT_EQ(customers().size(), 1u);
  EXPECT_TRUE(customers().front()->isLeaving());
  EXPECT_EQ(spawner->spawnCount, 0);
  run(0.6);
  EXPECT_GE(p.cashAmount, 5);
  EXPECT_LE(p.cashAmount, 9);
  EXPECT_EQ(sounds.count() > 0, c.sounds);
  // The expected count rounds up: 5 cash gives 3 sounds, 8 gives 4 and 9 gives 5. This takes the
  // cash as having started at 0.
  if (c.sounds) {
    EXPECT_EQ(sounds.count(), (p.cashAmount + 1) / 2) << "on every second unit";
  }

  // The smallest pay is 5, so a second payment would bring the total to at least 10 and break the
  // limit of 9 below.
  s->ServiceCustomerRequest(nullptr);
  run(0.6);
  EXPECT_LE(p.cashAmount, 9) << "a free seat has nothing to serve";
  EXPECT_EQ(lobby->waitingChairs.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Who, Serving, ::testing::Values(ServiceCase{true, false}, ServiceCase{false, true}));

}  // namespace
}  // namespace tw::business_test
