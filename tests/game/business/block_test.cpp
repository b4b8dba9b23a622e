// Business areas: the locked and unlocked look, staff, upgrade levels and stars.
#include "game/business/block.h"

#include <gtest/gtest.h>

#include "game/business/star_rating.h"
#include "game/shell/object_lock.h"
#include "tests/game/business/business_fixture.h"

namespace tw {
namespace {

using testing::kFrame;

// GoogleTest builds a new fixture for each test, so areas and stored values do not carry over.
// Inside tw the plain name testing means tw::testing, which is why GoogleTest's own names are
// written with a leading ::.
class BlockTest : public ::testing::Test, public testing::BusinessWorld {};

TEST_F(BlockTest, aLockedAreaKeepsItsContentHiddenAndShowsWhatIsLeftOfItsPrice) {
  // Stored before the area starts and different from the configured 500, so the 340 checked below
  // must come from the store.
  world.prefs().setInt("Lobby_remainPrice", 340);
  Block& area = makeArea("Lobby", 0, {}, [&](Block& a) {
    a.unlockPrice = 500;
    a.unlockText = &world.createObject("Price", &a.gameObject()).addComponent<WorldLabel>();
  });
  frames(1);
  EXPECT_EQ(area.unlockPrice, 340);
  EXPECT_EQ(area.unlockText->text, "340");
  EXPECT_TRUE(area.lockObj->activeSelf());
  EXPECT_FALSE(area.blockObj->activeSelf());
}

TEST_F(BlockTest, anAreaStoredUnlockedShowsItsContentAtStart) {
  // The area's bare name is its unlock key. All three objects checked below begin in the opposite
  // state in makeArea, so the start has to switch each of them.
  world.prefs().setInt("Lobby", 1);
  Block& area = makeArea("Lobby");
  frames(1);
  EXPECT_FALSE(area.lockObj->activeSelf());
  EXPECT_FALSE(area.holderObj->activeSelf());
  EXPECT_TRUE(area.blockObj->activeSelf());
}

// The unlock goes through a lock outside the area with the area's own name, so the lock's keys
// are the area's; the stations inside the content start (and register) only then.
TEST_F(BlockTest, theLockNamedLikeTheAreaUnlocksItAndWakesTheStationsInside) {
  // Must be stored before the player is made, since this is the cash the player starts with.
  world.prefs().setInt("TotalCash", 1000);
  PlayerController& player = makePlayer();
  StarRating* rating = nullptr;
  Block& area = makeArea("Lobby", 0, {"1", "2"}, [&](Block& a) {
    // Placed under the hidden content, so it cannot start or add its stars until the content is
    // shown.
    a.unlockPrice = 150;
    GameObject& station = world.createObject("Sofa", a.blockObj.get());
    rating = &station.addComponent<StarRating>();
    rating->stars = 2;
  });
  GameObject& lockObject = world.createObject("Lobby");
  // Kept off until its fields and its trigger volume are in place, so the lock does not start half
  // configured.
  lockObject.setActive(false);
  ObjectLock& lock = lockObject.addComponent<ObjectLock>();
  lock.unlockPrice = 150;
  // The lock works on the area's own three objects, so opening it changes the look of the area
  // without a call to the area.
  lock.lockObj = area.lockObj;
  lock.holderObj = area.holderObj;
  lock.blockObj = area.blockObj;
  GameObject& spot = volume("ObjectTrigger", {5, 0, 0}, &lockObject);
  lockObject.setActive(true);
  frames(2);
  // The lock has started by now but the station has not. This makes the 2 stars found later proof
  // that showing the content started it.
  ASSERT_EQ(area.starCount, 0) << "a station in locked content must not have started";

  walkTo(spot.position());
  ASSERT_TRUE(runUntil([&] { return area.blockObj->activeSelf(); }, 5.0));
  frames(2);
  EXPECT_EQ(stored("Lobby"), 1) << "the area's own key";
  // The price of 150 is taken from the stored 1000.
  EXPECT_EQ(player.cashAmount, 850);
  EXPECT_EQ(area.starCount, 2) << "the station inside started once shown";
  EXPECT_TRUE(area.starRoot->findChild("2")->activeSelf());
  EXPECT_TRUE(area.IsUnlocked());
}

TEST_F(BlockTest, anAreaShowsItsInitialStaffAndHiringShowsOneMore) {
  Block& area = makeArea("Cafe", 3, {}, [](Block& a) {
    a.initWorkers = 1;
    a.maxWorkers = 3;
  });
  frames(1);
  EXPECT_EQ(shownCount(area.officeWorkers), 1);
  area.AddOfficeWorker();
  EXPECT_EQ(shownCount(area.officeWorkers), 2);
  EXPECT_EQ(stored("Cafe_workers"), 2);
  // The first of these two calls reaches the limit of 3 and the second must change nothing.
  area.AddOfficeWorker();
  area.AddOfficeWorker();
  EXPECT_EQ(stored("Cafe_workers"), 3) << "never beyond maxWorkers";
}

TEST_F(BlockTest, aStoredStaffCountAboveTheStaffObjectsShowsThemAll) {
  // More than the three staff objects made below. The count is kept as stored, while showing the
  // staff has to stop at the objects that exist.
  world.prefs().setInt("Cafe_workers", 7);
  Block& area = makeArea("Cafe", 3, {}, [](Block& a) { a.maxWorkers = 7; });
  frames(1);
  EXPECT_EQ(area.GetOfficeWorkerNum(), 7);
  EXPECT_EQ(shownCount(area.officeWorkers), 3);
}

TEST_F(BlockTest, theCheckerReportsAnAreaThatHiresMoreStaffThanItHasObjects) {
  Block& area = makeArea("Cafe", 2, {}, [](Block& a) { a.maxWorkers = 3; });
  std::vector<std::string> problems;
  area.checkContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("officeWorkers"), std::string::npos) << problems[0];
  area.maxWorkers = 2;
  // The list is reused, so it is emptied to see the second check's result alone.
  problems.clear();
  area.checkContent(problems);
  EXPECT_TRUE(problems.empty());
}

TEST_F(BlockTest, anAreaUpgradeStartsAtOneAndIsStoredUnderTheAreasKey) {
  Block& yard = makeArea("Yard");
  Block& other = makeArea("Orchard");
  frames(1);
  // Nothing is stored yet, so 1 is the level of an upgrade never bought.
  EXPECT_EQ(yard.GetUpgradeLevel("TreeLevel"), 1);
  yard.IncreaseUpgradeLevel("TreeLevel");
  EXPECT_EQ(yard.GetUpgradeLevel("TreeLevel"), 2);
  EXPECT_EQ(stored("Yard_TreeLevel"), 2);
  EXPECT_EQ(other.GetUpgradeLevel("TreeLevel"), 1) << "another area's level is its own";
}

TEST_F(BlockTest, thePlayerCapacityIsOneLevelSharedByEveryArea) {
  PlayerController& player = makePlayer();
  Block& cafe = makeArea("Cafe");
  Block& lobby = makeArea("Lobby");
  frames(1);
  // Each area raises the level once, from 1 to 2 and from 2 to 3. With a level per area both would
  // stop at 2.
  cafe.IncreaseUpgradeLevel("PlayerCapacity");
  lobby.IncreaseUpgradeLevel("PlayerCapacity");
  EXPECT_EQ(stored("player_PlayerCapacity"), 3);
  EXPECT_EQ(player.GetUpgradeLevel("PlayerCapacity"), 3);
  EXPECT_EQ(cafe.GetUpgradeLevel("PlayerCapacity"), 3);
  EXPECT_FALSE(world.prefs().hasKey("Cafe_PlayerCapacity"));
}

struct StarCase {
  const char* name;
  // Stars set on the area itself, to which the ratings are added.
  int editorStars;
  std::vector<int> ratings;
  std::vector<bool> iconsShown;  // icons "1" to "4"
  // Whether the objects in constraintVisibleObjs show, which takes more than one star in total.
  bool gatedShown;
};

// Builds on BlockTest to reuse its world, with one area made for each row.
class StarTest : public BlockTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarTest, iconsUpToTheCountAndTheGatedObjectsAboveOneStarAreShown) {
  const StarCase& c = GetParam();
  Block& area = makeArea("Hotel", 0, {"1", "2", "3", "4"}, [&](Block& a) {
    a.starCount = c.editorStars;
    // Created shown, so in the rows with one star or none the area has to hide it.
    a.constraintVisibleObjs.push_back(&world.createObject("Minibar", &a.gameObject()));
    // Each room adds its stars to the area when it starts, so the total is complete only after the
    // frame below.
    for (int stars : c.ratings) {
      GameObject& room = world.createObject("Room", &a.gameObject());
      room.addComponent<StarRating>().stars = stars;
    }
  });
  frames(1);
  // makeArea creates the icons hidden and in the order of their names, so child i is icon i + 1.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(area.starRoot->child(static_cast<std::size_t>(i))->activeSelf(), c.iconsShown[i])
        << "icon " << i + 1;
  EXPECT_EQ(area.constraintVisibleObjs[0]->activeSelf(), c.gatedShown);
}

// The editorStarsCount row has 1 star of its own and 1 from a room, 2 in all: icons 1 and 2 and
// the gated object show. The row names become part of the test names, where GoogleTest allows only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Stars, StarTest,
    ::testing::Values(StarCase{"twoRatingsAddUp", 0, {1, 2}, {true, true, true, false}, true},
                      StarCase{"oneStarKeepsTheGatedHidden", 0, {1}, {true, false, false, false}, false},
                      StarCase{"editorStarsCount", 1, {1}, {true, true, false, false}, true},
                      StarCase{"noStars", 0, {}, {false, false, false, false}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockTest, aStarIconNotNamedByAWholeNumberIsLeftAloneAndReported) {
  // With 3 stars, a parser that read "2x" as 2 would show that icon, so the whole name has to be a
  // number.
  Block& area = makeArea("Hotel", 0, {"1", "Glow", "2x", "3"}, [](Block& a) { a.starCount = 3; });
  frames(1);
  EXPECT_TRUE(area.starRoot->findChild("1")->activeSelf());
  EXPECT_TRUE(area.starRoot->findChild("3")->activeSelf()) << "the icons after it still count";
  EXPECT_FALSE(area.starRoot->findChild("Glow")->activeSelf()) << "left as the content has it";
  EXPECT_FALSE(area.starRoot->findChild("2x")->activeSelf());
  std::vector<std::string> problems;
  area.checkContent(problems);
  // One report for each badly named icon, in the order of the icons.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("\"Glow\""), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("\"2x\""), std::string::npos) << problems[1];
}

}  // namespace
}  // namespace tw
