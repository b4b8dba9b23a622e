// The business autopilot in the shipped salon, both hair rooms open, played in a world of the
// test: of two beds whose customers wait, it serves the one that has waited longer first (a
// chair before the basin whose customer lay down later, though the basin comes first in the
// level), each with the cheapest choice, holding the control until the station closes; then the
// other.
#include <gtest/gtest.h>

#include "autopilot/autopilot_hud.h"
#include "autopilot/autopilot_persona.h"
#include "autopilot/business/business_pilot.h"
#include "autopilot/business/business_view.h"
#include "game/business/bed.h"
#include "game/business/player_controller.h"
#include "level_world.h"

namespace tw::level_test {
namespace {

class SalonPilot : public LevelWorld {
 protected:
  SalonPilot() : LevelWorld("scenes/salon.json") {
    prefs->setInt("HairWash", 1);
    prefs->setInt("HairCut", 1);
    prefs->setInt("TotalCash", 0);
  }
  // One frame as the session plays it: the pilot looks and acts, then the world steps.
  void frame(BusinessPilot& pilot, BusinessView& view, HudHands& hands) {
    pilot.beforeFrame(view, hands);
    step(kFrame);
  }
};

TEST_F(SalonPilot, servesTheLongestWaitingBedFirstAndHoldsEachMiniGameToItsClose) {
  step(kFrame);
  Bed* basin = world.find("HairWash/Room/Basin1")->getComponent<Bed>();
  Bed* chair = world.find("HairCut/Room/Chair1")->getComponent<Bed>();
  ASSERT_TRUE(basin && chair);
  BusinessView view = BusinessView::find(world);
  ASSERT_TRUE(view.player());
  HudHands hands(world);
  BusinessPilot pilot(*findPersona("focused"), 1);
  // The test lays its own customers, the chair's a second before the basin's, before the desk
  // has checked anyone in; the ones it checks in then find no free bed and wait in the lobby.
  // With no cash the autopilot can open neither spot: it only watches them wait, until the
  // cash comes and both wait at once.
  chair->LayPerson();
  for (int i = 0; i < 60; ++i) frame(pilot, view, hands);
  basin->LayPerson();
  for (int i = 0; i < 30; ++i) frame(pilot, view, hands);
  ASSERT_TRUE(chair->isFull && basin->isFull);
  ASSERT_FALSE(view.player()->currBed) << "nothing opened without cash";
  view.player()->cashAmount = 100;

  const Bed* firstServed = nullptr;
  for (double t = 0; t < 60 && (chair->isFull || basin->isFull); t += kFrame) {
    frame(pilot, view, hands);
    if (!firstServed && view.player()->currBed) firstServed = view.player()->currBed.get();
  }
  // The pilot counts a mini-game once its station is gone, the frame after the close.
  for (int i = 0; i < 5; ++i) frame(pilot, view, hands);
  EXPECT_EQ(firstServed, chair) << "the chair's customer had waited a second longer";
  EXPECT_FALSE(chair->isFull) << "served";
  EXPECT_FALSE(basin->isFull) << "served next";
  EXPECT_EQ(pilot.stats().miniGamesPlayed, 2);
  EXPECT_EQ(pilot.stats().miniGameSpent, 10) << "the cheapest shampoo and style, 5 each";
}

}  // namespace
}  // namespace tw::level_test
