// The egg farm's player, driven through real trigger volumes: picking eggs out of boxes onto
// the carry stack, unloading them onto shelves, the bin, the carry animation and the stay on
// a chicken's spots that opens its panels.
#include "game/eggfarm/egg_player_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/controller_library.h"
#include "engine/anim/register_anim.h"
#include "engine/physics/register_physics.h"
#include "engine/platform/clock.h"
#include "engine/scene/scene_loader.h"
#include "engine/store/pref_store.h"
#include "engine/tween/tweens.h"
#include "engine/visual/register_visual.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/egg.h"
#include "game/eggfarm/egg_block.h"
#include "game/eggfarm/egg_box.h"
#include "game/eggfarm/register_eggfarm.h"
#include "game/eggfarm/shelf_box.h"
#include "game/shell/register_shell.h"
#include "game/shell/sprite_progress.h"
#include "tests/game/shell/carrying_player_fixture.h"

namespace tw {

// Counts how often a panel became active: each opening must load the panel afresh.
class OpenCounter : public Component {
  TW_COMPONENT(OpenCounter)
 public:
  // The count is cumulative and closing a panel leaves it alone, so a second opening in the same
  // test reads 2.
  int opened = 0;
  void OnEnable() override { ++opened; }
};

namespace {

using testing::kFrame;
using testing::kPhysicsStep;

// Lies far from each spot the tests set up, so walking here doubles as leaving whichever volume
// the player stood in.
const glm::vec3 kAway{0, 0, -20};
const glm::vec3 kBoxSpot{10, 0, 0};
const glm::vec3 kShelfSpot{-10, 0, 0};
const glm::vec3 kBinSpot{0, 0, 10};

class EggPlayerTest : public ::testing::Test, public testing::PlayerWorld {
 protected:
  // The world comes from a base class, but this body runs after the clock member is built, so the
  // pointer handed over is valid. With it the world's calendar time stands still until a test
  // moves it.
  EggPlayerTest() {
    registerEggfarmComponents();
    world.setClock(&clock);
  }

  // Must run before the other helpers: they hang their objects under farm, which is null until
  // then, and the chicken tests also use the HUD made here. The lambda puts an Egg component on
  // the template under the holder, and the closing step lets everything start before a test looks
  // at it.
  EggPlayerController& makePlayer(bool tapped = true) {
    makeHud(tapped);
    farm = &world.createObject("Farm");
    farm->addComponent<EggBlock>();
    EggPlayerController& p = makeCharacter<EggPlayerController>(
        kAway, "Egg",
        [](GameObject& o, EggPlayerController&) { o.findChild("Holder/Egg")->addComponent<Egg>(); });
    world.step(kFrame);
    return p;
  }

  // An egg box "Box1" holding `eggs` eggs of `level` in 20 slots, its pick-up spot at kBoxSpot.
  EggBox& makeBox(int eggs, int level = 1) {
    // The stored count has to be in place before the box starts, because the box reads its fill
    // from there. The object name and the key are fixed, so a test can have one such box; pickUp
    // already makes it.
    world.prefs().setInt("Farm_Box1_count", eggs);
    GameObject& b = world.createObject("Box1", farm);
    b.setPosition(kBoxSpot + glm::vec3(0, 0, 3));
    GameObject& slots = world.createObject("Slots", &b);
    for (int i = 0; i < 20; ++i) {
      GameObject& s = world.createObject("Slot" + std::to_string(i), &slots);
      // A hidden slot is an empty one. The level is set while the slot is hidden because an egg
      // takes its colour at the moment it is shown.
      s.setActive(false);
      s.setLocalPosition({0.1f * static_cast<float>(i), 0, 0});
      s.addComponent<Egg>().level = level;
    }
    volume("PickEggTrigger", kBoxSpot, &b);
    auto& box = b.addComponent<EggBox>();
    // Has to be set before the step below, in which the box starts and needs its slots.
    box.eggBox = &slots;
    world.step(kFrame);
    return box;
  }

  // A shelf "Shelf1" with `slots` slots holding `eggs`, its unloading spot at kShelfSpot.
  ShelfBox& makeShelf(int slots, int eggs = 0) {
    // As with the box, the count is stored first and the shelf takes it up when it starts in the
    // step at the end.
    world.prefs().setInt("Farm_Shelf1_count", eggs);
    GameObject& s = world.createObject("Shelf1", farm);
    s.setPosition(kShelfSpot + glm::vec3(0, 0, 3));
    GameObject& holder = world.createObject("Slots", &s);
    for (int i = 0; i < slots; ++i) {
      GameObject& slot = world.createObject("Slot" + std::to_string(i), &holder);
      slot.setActive(false);
      slot.setLocalPosition({0.2f * static_cast<float>(i), 1, 0});
      // No level is given here. A delivered egg brings its own, which the test with level 3 eggs
      // reads back from these slots.
      slot.addComponent<Egg>();
    }
    volume("EggShelfTrigger", kShelfSpot, &s);
    auto& shelf = s.addComponent<ShelfBox>();
    shelf.eggBox = &holder;
    world.step(kFrame);
    return shelf;
  }

  // Fills the stack with `eggs` eggs picked from a fresh box, then walks away.
  void pickUp(EggPlayerController& player, int eggs, int level = 1) {
    // The box holds exactly the number asked for, so it ends up empty. Ask for no more than the
    // capacity, 5 unless a test stores another: with 6 the stack would stop at 5 and the wait
    // below would time out.
    makeBox(eggs, level);
    walkTo(kBoxSpot);
    // A failed assertion returns from this helper alone; the calling test carries on with whatever
    // was picked up.
    ASSERT_TRUE(runUntil([&] { return static_cast<int>(player.listCarry.size()) == eggs; }, 3));
    walkTo(kAway);
    frames(2);
  }

  ManualUtcClock clock{1'700'000'000};
  GameObject* farm = nullptr;
};

// --- Picking eggs ---------------------------------------------------------------------------

class EggPickUp : public EggPlayerTest, public ::testing::WithParamInterface<double> {};

TEST_P(EggPickUp, stopsAtTheCapacityWithEachEggOneStepHigherThanTheLast) {
  const double dt = GetParam();
  EggPlayerController& player = makePlayer();
  EggBox& box = makeBox(12, 2);
  // Taken after the player and the box exist, so a difference at the end can only come from
  // objects created during the pick-up, such as eggs still in flight.
  const std::size_t roots = world.rootCount();
  walkTo(kBoxSpot);
  run(2, dt);

  ASSERT_EQ(player.listCarry.size(), 5u);
  EXPECT_EQ(box.count, 7);
  EXPECT_EQ(player.carryType, EggPlayerController::CarryObjType::Egg);
  EXPECT_EQ(world.rootCount(), roots) << "every flying egg has landed and gone";
  const GameObject& templ = *player.carryTemplate("Egg");
  for (std::size_t i = 0; i < player.listCarry.size(); ++i) {
    const GameObject& egg = *player.listCarry[i];
    EXPECT_EQ(egg.parent(), player.carryHolder.get());
    EXPECT_TRUE(egg.activeSelf());
    EXPECT_EQ(egg.getComponent<Egg>()->level, 2) << "the picked egg's level";
    // Heights are measured from the template: the first egg sits at its height, the second 0.17
    // above, the third 0.34, and the fifth 4 × 0.17 = 0.68.
    EXPECT_NEAR(egg.localPosition().y - templ.localPosition().y, 0.17f * static_cast<float>(i), 1e-5f);
    EXPECT_NEAR(egg.localPosition().x, templ.localPosition().x, 1e-6f);
    EXPECT_EQ(egg.localScale(), templ.localScale());
    float yaw = egg.localEulerAngles().y - templ.localEulerAngles().y;
    // Wraps the difference into -180 to 180 degrees. An egg turned to 350 against a template at 0
    // counts as -10 and passes, where the plain difference would fail the 15 degree limit.
    yaw = std::remainder(yaw, 360.0f);
    EXPECT_LE(std::abs(yaw), 15.0f + 1e-3f);
  }
  EXPECT_NEAR(player.listCarry[4]->localPosition().y - templ.localPosition().y, 0.68f, 1e-5f);
}

// At 50 and 20 frames per second an egg's landing and the next capacity test fall into the same
// frame, where sequences run before tweens.
INSTANTIATE_TEST_SUITE_P(FrameRates, EggPickUp, ::testing::Values(1.0 / 60, 1.0 / 30, 0.02, 0.05));

TEST_F(EggPlayerTest, theStoredCapacityDecidesHowManyEggsFitAndWhatASlotCosts) {
  EggPlayerController& player = makePlayer();
  EXPECT_EQ(player.GetCapacity(), 5);
  EXPECT_EQ(player.GetUpgradePriceForCapacity(), 100);
  // The capacity is read from the store on each call, so the change counts at once and without a
  // restart. Both prices come to 20 per slot: 5 × 20 = 100 and 7 × 20 = 140.
  world.prefs().setInt("PlayerCapacity", 7);
  EXPECT_EQ(player.GetCapacity(), 7);
  EXPECT_EQ(player.GetUpgradePriceForCapacity(), 140);

  makeBox(12);
  walkTo(kBoxSpot);
  run(2);
  EXPECT_EQ(player.listCarry.size(), 7u);
}

// A hand-edited save must not turn the capacity panel into a cash machine (a negative price) or
// overflow the price.
TEST_F(EggPlayerTest, aStoredCapacityOutOfRangeReadsAsTheBaseOrTheMost) {
  EggPlayerController& player = makePlayer();
  struct Case {
    std::int64_t stored;
    int capacity;
  };
  // Negative values fall back to the base of 5, while 0 is a valid capacity and stays 0. Values
  // above a million are cut to a million. The last case has its low 32 bits all zero, so narrowing
  // it to an int before the range test would give 0 instead of the maximum.
  const Case cases[] = {{-3, 5},
                        {-1, 5},
                        {0, 0},
                        {1, 1},
                        {1'000'000, 1'000'000},
                        {1'000'001, 1'000'000},
                        {std::int64_t{1} << 40, 1'000'000}};
  for (const Case& c : cases) {
    world.prefs().setInt("PlayerCapacity", c.stored);
    EXPECT_EQ(player.GetCapacity(), c.capacity) << c.stored;
    EXPECT_GE(player.GetUpgradePriceForCapacity(), 0) << c.stored;
  }
}

TEST_F(EggPlayerTest, standingOnAnEmptyBoxPicksUpEggsAsTheyArriveAtMostOneEveryPointTwelveSeconds) {
  EggPlayerController& player = makePlayer();
  EggBox& box = makeBox(0);
  walkTo(kBoxSpot);
  run(1);
  EXPECT_TRUE(player.listCarry.empty());

  // All eight eggs arrive at once, so the spacing measured below is the player's own pace and not
  // that of the supply.
  for (int i = 0; i < 8; ++i) box.AddToLast(1);
  std::vector<double> landings;
  std::size_t carried = 0;
  for (int frame = 0; frame < 120; ++frame) {
    world.step(kFrame);
    // Looks at the stack once per frame. Two eggs landing in the same frame would leave a single
    // entry, so the later demand for five entries also shows that each egg landed in a frame of
    // its own.
    if (player.listCarry.size() != carried) {
      carried = player.listCarry.size();
      landings.push_back(world.time().time);
    }
  }
  EXPECT_EQ(player.listCarry.size(), 5u);
  EXPECT_EQ(box.count, 3);
  ASSERT_EQ(landings.size(), 5u);
  for (std::size_t i = 1; i < landings.size(); ++i)
    EXPECT_GE(landings[i] - landings[i - 1], 0.12 - 1e-6) << "egg " << i;

  // A further egg arriving in the box waits: the stack is full.
  box.AddToLast(1);
  run(1);
  EXPECT_EQ(box.count, 4);
}

TEST_F(EggPlayerTest, leavingTheBoxStopsThePickUp) {
  EggPlayerController& player = makePlayer();
  EggBox& box = makeBox(12);
  walkTo(kBoxSpot);
  // Too short to fill the stack: five landings at least 0.12 s apart span 0.48 s or more.
  run(0.2);
  walkTo(kAway);
  // Gives an egg that was already in the air time to land, so that the box and the stack add up to
  // 12 again below.
  run(1);
  EXPECT_FALSE(player.isGetObjects);
  EXPECT_LT(player.listCarry.size(), 5u);
  EXPECT_EQ(box.count, 12 - static_cast<int>(player.listCarry.size()));
}

// --- Shelves --------------------------------------------------------------------------------

TEST_F(EggPlayerTest, eggsJumpOntoTheShelfWithTheirLevels) {
  EggPlayerController& player = makePlayer();
  pickUp(player, 4, 3);
  ShelfBox& shelf = makeShelf(12);
  walkTo(kShelfSpot);
  run(1);
  EXPECT_TRUE(player.listCarry.empty());
  EXPECT_EQ(shelf.count, 4);
  EXPECT_EQ(world.prefs().getInt("Farm_Shelf1_count"), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(shelf.eggBox->child(static_cast<std::size_t>(i))->getComponent<Egg>()->level, 3);
  // The delivery ends by itself once the stack is empty, although the player is still standing on
  // the spot.
  EXPECT_FALSE(player.isDeliverObjects);
}

struct ShelfRoomCase {
  double dt;
  int shelfEggs;  // of 12
  // The smaller of the 5 eggs carried and the free slots: a shelf with 9 of 12 has 3 free and
  // takes 3, an empty one takes all 5.
  int delivered;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of the struct.
void PrintTo(const ShelfRoomCase& c, std::ostream* os) {
  *os << c.shelfEggs << "/12 on the shelf, frames of " << c.dt << " s";
}

class ShelfRoom : public EggPlayerTest, public ::testing::WithParamInterface<ShelfRoomCase> {};

TEST_P(ShelfRoom, aShelfThatFillsUpEndsTheDeliveryWithTheRestStillCarried) {
  const ShelfRoomCase& c = GetParam();
  EggPlayerController& player = makePlayer();
  pickUp(player, 5);
  ShelfBox& shelf = makeShelf(12, c.shelfEggs);
  const std::size_t roots = world.rootCount();
  walkTo(kShelfSpot);
  // The table's frame length applies to the delivery alone; the eggs were picked up at the
  // fixture's normal rate.
  run(1.5, c.dt);
  EXPECT_EQ(shelf.count, c.shelfEggs + c.delivered);
  EXPECT_EQ(player.listCarry.size(), static_cast<std::size_t>(5 - c.delivered)) << "no egg is lost";
  EXPECT_FALSE(player.isDeliverObjects);
  // An egg that took off without finding a slot and stayed in the air would show up here as an
  // extra root object.
  EXPECT_EQ(world.rootCount(), roots);
}

// At 0.03 s frames an egg lands in the same frame as the next room test.
INSTANTIATE_TEST_SUITE_P(Table, ShelfRoom,
                         ::testing::Values(ShelfRoomCase{kFrame, 10, 2}, ShelfRoomCase{0.03, 10, 2},
                                           ShelfRoomCase{0.03, 9, 3}, ShelfRoomCase{kFrame, 12, 0},
                                           ShelfRoomCase{kFrame, 0, 5}));

TEST_F(EggPlayerTest, aFullShelfTakesNothingEvenWhenASlotFreesWhileStandingThere) {
  EggPlayerController& player = makePlayer();
  pickUp(player, 3);
  ShelfBox& shelf = makeShelf(12, 12);
  walkTo(kShelfSpot);
  run(0.5);
  EXPECT_EQ(player.listCarry.size(), 3u);
  shelf.RemoveLast();  // a customer takes one
  run(1);
  EXPECT_EQ(shelf.count, 11);
  EXPECT_EQ(player.listCarry.size(), 3u);

  // Whether the shelf has room is decided anew on entering. The two frames away let the exit
  // register, so coming back starts a new delivery, which fills the one free slot and leaves two
  // of the three eggs.
  walkTo(kAway);
  frames(2);
  walkTo(kShelfSpot);
  run(1);
  EXPECT_EQ(shelf.count, 12);
  EXPECT_EQ(player.listCarry.size(), 2u);
}

TEST_F(EggPlayerTest, steppingOffAndBackOntoTheShelfWhileAnEggFliesSendsNoEggThatFindsItFull) {
  EggPlayerController& player = makePlayer();
  pickUp(player, 3);
  ShelfBox& shelf = makeShelf(12, 11);
  const std::size_t roots = world.rootCount();
  walkTo(kShelfSpot);
  // An egg leaves the carry list when it takes off, so a size of 2 means that one is in flight
  // while the shelf still counts 11. Stepping by physics steps stops the test early in that
  // flight.
  ASSERT_TRUE(runUntil([&] { return player.listCarry.size() == 2; }, 1, kPhysicsStep));
  // Off the volume and straight back on, while the egg for the last free slot is in the air:
  // the delivery that starts on coming back must count it too.
  walkTo(kAway);
  world.step(kPhysicsStep);
  walkTo(kShelfSpot);
  world.step(kPhysicsStep);
  run(1, kPhysicsStep);
  // Eleven on the shelf and one in the air make 12, so the second delivery has no room to offer
  // and the other two eggs stay on the stack.
  EXPECT_EQ(shelf.count, 12);
  EXPECT_EQ(player.listCarry.size(), 2u) << "no egg is lost";
  EXPECT_EQ(world.rootCount(), roots);
}

// --- Bin and carry animation ----------------------------------------------------------------

TEST_F(EggPlayerTest, carryTypeIsNoneAgainOnTheFrameAfterTheBinEmptiesTheStack) {
  EggPlayerController& player = makePlayer();
  pickUp(player, 3);
  EXPECT_TRUE(player.animCarrying);
  EXPECT_TRUE(player.anim->getBool("Carry"));
  volume("BinTrigger", kBinSpot);
  world.step(kFrame);
  walkTo(kBinSpot);
  ASSERT_TRUE(runUntil([&] { return player.listCarry.empty(); }, 2));
  // The wait stops right after the step that removed the last egg. The carry type was worked out
  // before that removal and still says Egg; the next frame derives it, and the animation flag with
  // it, from the empty stack.
  EXPECT_EQ(player.carryType, EggPlayerController::CarryObjType::Egg);
  world.step(kFrame);
  EXPECT_EQ(player.carryType, EggPlayerController::CarryObjType::None);
  EXPECT_FALSE(player.animCarrying);
  EXPECT_FALSE(player.anim->getBool("Carry"));
}

TEST_F(EggPlayerTest, beforeTheFirstTapTheCarryAnimationIsLeftAloneWhateverIsCarried) {
  EggPlayerController& player = makePlayer(/*tapped=*/false);
  pickUp(player, 2);  // the stations do not wait for the tap
  run(0.5);
  EXPECT_FALSE(player.animCarrying);
  EXPECT_FALSE(player.anim->getBool("Carry"));

  // The flag follows what is being carried and not the moment of picking up, so eggs taken before
  // the tap switch the animation on one frame after it.
  hud->tapToStart = true;
  world.step(kFrame);
  EXPECT_TRUE(player.animCarrying);
  EXPECT_TRUE(player.anim->getBool("Carry"));
}

// --- Chicken spots --------------------------------------------------------------------------

class ChickenSpots : public EggPlayerTest {
 protected:
  // Plain pointers to objects the world owns; they hold for as long as the hen exists.
  struct Hen {
    Chicken* chicken;
    GameObject* upgradeSpot;
    GameObject* revivalSpot;
    MeshRenderer* upgradeRing;
  };

  // A chicken "Hen<n>" in the group "Coop" whose spots lie at `spot`; dead when born long ago.
  Hen makeChicken(int n, glm::vec3 spot, bool dead = false) {
    // Made on the first call and shared by later hens, since the group's name is part of the key
    // under which each birth is stored. It needs farm, so makePlayer has to come first.
    if (!coop) coop = &world.createObject("Coop", farm);
    const std::string name = "Hen" + std::to_string(n);
    // Stored before the chicken exists, so it starts out dead. The clock stands at 1,700,000,000,
    // which makes it 700 million seconds old, about 8,100 days.
    if (dead) world.prefs().setInt("Farm_Coop_" + name + "_born", 1'000'000'000);
    GameObject& hen = world.createObject(name, coop);
    hen.setPosition(spot + glm::vec3(0, 0, 2));
    Hen h{};
    h.upgradeSpot = &volume("UIUpgradeTrigger", spot, &hen);
    // Only the upgrade spot gets a ring, so the progress checks say nothing about a stay on the
    // revival spot.
    GameObject& ring = world.createObject("Ring", h.upgradeSpot);
    h.upgradeRing = &ring.addComponent<MeshRenderer>();
    ring.addComponent<SpriteProgress>().spriteRenderer = h.upgradeRing;
    // Both spots share one place, so when the chicken swaps them the player changes volumes
    // without moving.
    h.revivalSpot = &volume("UIRevivalTrigger", spot, &hen);
    h.chicken = &hen.addComponent<Chicken>();
    // The chicken picks which of the two spots to show, so both must be set before the step below
    // lets it start.
    h.chicken->upgradeTrigger = h.upgradeSpot;
    h.chicken->revivalTrigger = h.revivalSpot;
    world.step(kPhysicsStep);
    return h;
  }

  // Call this while both panels are closed, before the player walks to a spot; the counts then
  // start at 0 and the first opening makes 1.
  void addPanelCounters() {
    upgradeOpened = &hud->uiUpgradeManager->addComponent<OpenCounter>();
    revivalOpened = &hud->uiRevivalManager->addComponent<OpenCounter>();
  }

  // Gives the ring's filled angle in whole degrees, 0 to 360, or -1 if nothing has written it yet.
  int arc(const Hen& h) const {
    return h.upgradeRing->properties().getInt(SpriteProgress::kArcProperty).value_or(-1);
  }

  GameObject* coop = nullptr;
  OpenCounter* upgradeOpened = nullptr;
  OpenCounter* revivalOpened = nullptr;
};

TEST_F(ChickenSpots, theUpgradePanelOpensOnlyAfterMoreThanOneAndAHalfSecondsOfStay) {
  EggPlayerController& player = makePlayer();
  Hen hen = makeChicken(1, {10, 0, 0});
  ASSERT_TRUE(hen.upgradeSpot->activeSelf());
  ASSERT_FALSE(hen.revivalSpot->activeSelf());
  walkTo({10, 0, 0});
  // The step that enters the volume adds no stay time; counting starts with the next one, at 0.02
  // s per step.
  world.step(kPhysicsStep);  // enter
  frames(37, kPhysicsStep);  // 0.74 s of stay
  // 0.74 / 1.5 × 360 is 177.6 while the ring stores whole degrees, hence the tolerance of 1.
  EXPECT_NEAR(arc(hen), 0.74 / 1.5 * 360, 1);
  // 37 + 38 = 75 steps make exactly 1.50 s. The ring is full by then, but the panel needs more
  // than 1.5 s and opens on the 76th.
  frames(38, kPhysicsStep);  // 1.50 s
  EXPECT_FALSE(hud->uiUpgradeManager->activeSelf());
  EXPECT_FALSE(player.isUITrigger);
  EXPECT_EQ(arc(hen), 360);
  world.step(kPhysicsStep);  // 1.52 s
  EXPECT_TRUE(hud->uiUpgradeManager->activeSelf());
  EXPECT_FALSE(hud->uiRevivalManager->activeSelf());
  EXPECT_TRUE(player.isUITrigger);
  EXPECT_EQ(player.currChicken.get(), hen.chicken);
}

TEST_F(ChickenSpots, leavingEarlyResetsTheRingAndTheNextStayStartsFromZero) {
  EggPlayerController& player = makePlayer();
  Hen hen = makeChicken(1, {10, 0, 0});
  walkTo({10, 0, 0});
  // One step to enter and 50 of stay, which takes the ring to about 240 degrees.
  frames(51, kPhysicsStep);  // enter, then 1.0 s
  EXPECT_GT(arc(hen), 200);
  walkTo(kAway);
  world.step(kPhysicsStep);
  EXPECT_EQ(arc(hen), 0);
  EXPECT_EQ(player.uiTriggerStayTime, 0);

  walkTo({10, 0, 0});
  // Had the earlier second been kept, the stay would now stand at 2.5 s and the panel would be
  // open.
  frames(76, kPhysicsStep);  // enter, then 1.50 s
  EXPECT_FALSE(hud->uiUpgradeManager->activeSelf());
  world.step(kPhysicsStep);
  EXPECT_TRUE(hud->uiUpgradeManager->activeSelf());
}

TEST_F(ChickenSpots, anOpenedPanelOpensAgainOnlyAfterLeavingAndComingBack) {
  makePlayer();
  makeChicken(1, {10, 0, 0});
  addPanelCounters();
  walkTo({10, 0, 0});
  // One step to enter and 79 of stay, 1.58 s, which is just past the limit.
  frames(80, kPhysicsStep);
  ASSERT_EQ(upgradeOpened->opened, 1);
  hud->uiUpgradeManager->setActive(false);  // the player closes it
  // Four more seconds on the spot, well over a second full stay, show that one visit opens the
  // panel once.
  frames(200, kPhysicsStep);
  EXPECT_FALSE(hud->uiUpgradeManager->activeSelf());

  walkTo(kAway);
  world.step(kPhysicsStep);
  walkTo({10, 0, 0});
  frames(80, kPhysicsStep);
  EXPECT_TRUE(hud->uiUpgradeManager->activeSelf());
  EXPECT_EQ(upgradeOpened->opened, 2);
}

TEST_F(ChickenSpots, openingThePanelFromAnotherChickenLoadsItAgainForThatChicken) {
  EggPlayerController& player = makePlayer();
  Hen first = makeChicken(1, {10, 0, 0});
  Hen second = makeChicken(2, {20, 0, 0});
  addPanelCounters();
  walkTo({10, 0, 0});
  frames(80, kPhysicsStep);
  ASSERT_EQ(player.currChicken.get(), first.chicken);
  // Goes straight from one hen to the other with the first panel still open. OnEnable runs when a
  // panel becomes active, so a count of 2 below means it was switched off and on again.
  walkTo({20, 0, 0});
  frames(80, kPhysicsStep);
  EXPECT_EQ(player.currChicken.get(), second.chicken);
  EXPECT_TRUE(hud->uiUpgradeManager->activeSelf());
  EXPECT_EQ(upgradeOpened->opened, 2) << "the open panel is loaded afresh";
}

TEST_F(ChickenSpots, aDeadChickensSpotOpensTheRevivalPanel) {
  EggPlayerController& player = makePlayer();
  Hen hen = makeChicken(1, {10, 0, 0}, /*dead=*/true);
  ASSERT_TRUE(hen.revivalSpot->activeSelf());
  ASSERT_FALSE(hen.upgradeSpot->activeSelf());
  walkTo({10, 0, 0});
  frames(80, kPhysicsStep);
  EXPECT_TRUE(hud->uiRevivalManager->activeSelf());
  EXPECT_FALSE(hud->uiUpgradeManager->activeSelf());
  EXPECT_EQ(player.currChicken.get(), hen.chicken);
}

TEST_F(ChickenSpots, leavingASpotLetsTheChickenShowTheSpotThatAppliesNow) {
  makePlayer();
  Hen hen = makeChicken(1, {10, 0, 0});
  walkTo({10, 0, 0});
  // 0.18 s of stay, far too little to open a panel.
  frames(10, kPhysicsStep);
  // The chicken's state changes while the player stands there (its birth moves far back), and
  // the spot it shows is only brought up to date when the player leaves.
  world.prefs().setInt("Farm_Coop_Hen1_born", 1'000'000'000);
  // Hidden by hand so that finding it active below can only be the result of leaving.
  hen.revivalSpot->setActive(false);
  walkTo(kAway);
  world.step(kPhysicsStep);
  EXPECT_TRUE(hen.revivalSpot->activeSelf());
  EXPECT_FALSE(hen.upgradeSpot->activeSelf());
}

// The chicken dies under the player: its upgrade spot goes and its revival spot comes at the same
// place, with no exit from the first. The revival panel still needs a whole stay of its own.
TEST_F(ChickenSpots, aChickenDyingUnderThePlayerStartsTheRevivalSpotsStayFromZero) {
  EggPlayerController& player = makePlayer();
  Hen hen = makeChicken(1, {10, 0, 0});
  walkTo({10, 0, 0});
  frames(51, kPhysicsStep);  // enter, then 1.0 s on the upgrade spot
  ASSERT_GT(arc(hen), 200);
  // Moves the clock 30 days ahead, given in seconds; the single step after it is enough for the
  // chicken to swap its spots.
  clock.set(1'700'000'000 + 30 * 86'400.0);  // old age, by the clock
  world.step(kPhysicsStep);
  ASSERT_TRUE(hen.revivalSpot->activeSelf());
  ASSERT_FALSE(hen.upgradeSpot->activeSelf());

  // 58 steps of stay make 1.16 s. Added to the second spent on the upgrade spot that would be 2.16
  // s and the panel would be open, so the closed panel proves the restart.
  frames(59, kPhysicsStep);  // the revival spot's enter, then 1.16 s
  EXPECT_FALSE(hud->uiRevivalManager->activeSelf()) << "the upgrade spot's second went with it";
  EXPECT_FALSE(player.isUITrigger);
  // Brings the stay to 78 steps, 1.56 s, past the limit.
  frames(20, kPhysicsStep);
  EXPECT_TRUE(hud->uiRevivalManager->activeSelf());
  EXPECT_EQ(player.currChicken.get(), hen.chicken);
}

// --- Single instance and content ------------------------------------------------------------

TEST(EggPlayerInstance, isSetWhenCreatedAndClearedWhenDestroyed) {
  World world;
  GameObject& o = world.createObject("Player");
  auto& player = o.addComponent<EggPlayerController>();
  // Set as soon as the component is added, before any step has run.
  EXPECT_EQ(EggPlayerController::instance, &player);
  world.destroy(o);
  world.step(kFrame);
  EXPECT_EQ(EggPlayerController::instance, nullptr);
}

TEST(EggPlayerContent, reportsMissingAnimationParametersHolderAndEggTemplate) {
  World world;
  GameObject& o = world.createObject("Player");
  // Kept inactive so that the check looks at the bare setup, without the player having started.
  o.setActive(false);
  o.addComponent<Animator>().controller = testing::playerAnimController();
  GameObject& holder = world.createObject("Holder", &o);
  holder.addComponent<CarryHolder>();
  auto& player = o.addComponent<EggPlayerController>();
  std::vector<std::string> problems;
  player.checkContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("\"Egg\""), std::string::npos);

  // A child of that name under the holder satisfies the check, even without an Egg component on
  // it.
  world.createObject("Egg", &holder);
  // The check is handed the same list again, so it is emptied first to keep earlier findings out
  // of the result.
  problems.clear();
  player.checkContent(problems);
  EXPECT_TRUE(problems.empty());

  GameObject& bare = world.createObject("Bare");
  bare.setActive(false);
  problems.clear();
  bare.addComponent<EggPlayerController>().checkContent(problems);
  // Without a holder the egg template is not reported on its own, which makes two problems and not
  // three.
  EXPECT_EQ(problems.size(), 2u);  // no animator, no carry holder
}

TEST(EggPlayerScene, aCharacterFromContentOffersAllItNeedsAndFindsItsHolder) {
  const std::string content = std::string(TW_SOURCE_DIR) + "/tests/game/eggfarm/content";
  // The loader builds components from the scene's content, so their types have to be registered
  // before it checks or loads anything.
  registerPhysicsComponents();
  registerAnimComponents();
  registerVisualComponents();
  registerShellComponents();
  registerEggfarmComponents();
  setAnimationContentRoot(content);
  // The controller cache outlives a single test. Clearing it here and at the end keeps controllers
  // from different content roots apart.
  clearControllerCache();
  SceneLoader loader(content);
  EXPECT_EQ(loader.check("scenes/egg_player.json"), std::vector<std::string>{});

  World world;
  loader.load(world, "scenes/egg_player.json");
  // Lets the player start, after which its holder and egg template can be looked up.
  world.step(kFrame);
  EggPlayerController* player = EggPlayerController::instance;
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->clouds.size(), 2u);
  EXPECT_EQ(player->cloudRoot.get(), world.find("Clouds"));
  EXPECT_EQ(player->cashDest.get(), world.find("Player/CashDest"));
  EXPECT_EQ(player->carryHolder.get(), world.find("Player/Holder"));
  ASSERT_NE(player->carryTemplate("Egg"), nullptr);
  EXPECT_NE(player->anim.get(), nullptr);
  clearControllerCache();
}

}  // namespace
}  // namespace tw
