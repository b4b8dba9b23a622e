// Lumberjacks: felling a reserved tree, picking its logs, unloading at the store house, binning
// logs when the store house is full, and their capacity.
#include "game/lumber/lumber_jack.h"

#include <gtest/gtest.h>

#include "game/business/registry.h"
#include "tests/game/lumber/lumber_world.h"

namespace tw {
namespace {

// A plot at (0, 0, 10): its cut spot at (4, 0, 10), its logs at (-4, 0, 10); the store house's
// spot at (-8, 0, 10); the bin at (-4, 0, 16). Lumberjacks walk at 1 m/s.
const glm::vec3 kPlot{0, 0, 10};
// store() puts the trigger and the unload point 4 m in front of the house, so a house at z 14
// gives the spot at z 10.
const glm::vec3 kStore{-8, 0, 14};
const glm::vec3 kBin{-4, 0, 16};

class LumberJackTest : public ::testing::Test, public testing::LumberWorld {
 protected:
  LumberJackTest() {
    makePlayer();
    area = &yard();
  }
  // Passing firstFree as true gives a plot whose tree stands without being bought. Entry i of
  // `logs` is the pile of tree level i + 1, so a fresh plot yields the first entry, 5 by default.
  Tree& standingTree(std::vector<int> logs = {5, 6, 8}, glm::vec3 at = kPlot,
                     const std::string& name = "Plot1") {
    return plot(*area, name, at, std::move(logs), true);
  }
  StoreHouse& yardStore(int slots = 30) { return store(*area, kStore, slots); }
  // Runs until `done` or `seconds`; fails the test when it never holds.
  void until(const std::function<bool()>& done, double seconds, const char* what) {
    ASSERT_TRUE(runUntil(done, seconds)) << what;
  }

  static int carried(const LumberJack& j) { return static_cast<int>(j.listCarry.size()); }

  Block* area = nullptr;
};

TEST_F(LumberJackTest, twoLumberjacksNeverGoForTheSameTree) {
  Tree& tree = standingTree();
  LumberJack& first = jack(*area, "Jack1", {2, 0, 4});
  LumberJack& second = jack(*area, "Jack2", {3, 0, 4});
  // 1.2 s is enough for a first choice. Whichever lumberjack chooses first has to take the tree
  // off waitingTrees before the other one looks.
  run(1.2);
  const bool firstSent = first.currentNavTarget == tree.dataKey;
  const bool secondSent = second.currentNavTarget == tree.dataKey;
  EXPECT_NE(firstSent, secondSent) << "exactly one of them is sent";
  EXPECT_FALSE(registry::contains(area->waitingTrees, &tree)) << "the chosen tree leaves the list at once";
  LumberJack& sent = firstSent ? first : second;
  until([&] { return sent.isCutting; }, 15, "the sent one fells");
  until([&] { return tree.treeLogRemain > 0; }, 4, "felled");
  EXPECT_EQ(tree.treeLogRemain, 5) << "felled once, so the logs are those of one tree";
}

TEST_F(LumberJackTest,
       fellingHoldsTheLumberjackForThreeAndAHalfSecondsAndTheNextChoiceFollowsOneSecondLater) {
  Tree& tree = standingTree();
  LumberJack& j = jack(*area, "Jack", {4, 0, 6});
  until([&] { return j.isCutting; }, 15, "fells");
  const glm::vec3 at = j.gameObject().position();
  EXPECT_TRUE(j.axie->activeSelf());
  EXPECT_TRUE(tree.cutting);
  EXPECT_FALSE(tree.isAvailable);
  // The checks sit on both sides of two times: 3.4 s and 3.55 s around the 3.5 s of felling, then
  // 4.45 s and 4.6 s around the next choice at 4.5 s. Changing one run() shifts all the later
  // ones.
  run(3.4);
  EXPECT_TRUE(j.isCutting);
  EXPECT_LT(glm::distance(at, j.gameObject().position()), 0.05f) << "standing still";
  run(0.15);
  EXPECT_FALSE(j.isCutting);
  EXPECT_FALSE(j.axie->activeSelf());
  EXPECT_TRUE(registry::contains(area->waitingWoods, &tree));
  run(0.9);
  EXPECT_EQ(j.currentNavTarget, tree.dataKey) << "no choice before 1.0 s";
  run(0.15);
  EXPECT_EQ(j.currentNavTarget, tree.dataKey + "_wood");
  EXPECT_FALSE(registry::contains(area->waitingWoods, &tree)) << "reserved for its logs";
}

// Each case breaks one of the three conditions and keeps the other two, so a refusal can be traced
// to that one.
struct FellCase {
  const char* name;
  bool carrying;     // logs in hands
  bool someoneCuts;  // the tree is being felled
  bool otherTree;    // the lumberjack was sent elsewhere
};

void PrintTo(const FellCase& c, std::ostream* os) { *os << c.name; }

class FellRefusedTest : public LumberJackTest, public ::testing::WithParamInterface<FellCase> {};

TEST_P(FellRefusedTest, aLumberjackFellsOnlyTheStandingTreeItWasSentToWithEmptyHands) {
  const FellCase& c = GetParam();
  Tree& tree = standingTree({5});
  LumberJack& j = jack(*area, "Jack", {12, 0, 0});
  // Two frames let the tree start and enter waitingTrees; taken out any earlier, it could still be
  // listed afterwards.
  frames(2);
  // Nothing for it to choose: the test sends it by hand.
  registry::remove(area->waitingTrees, &tree);
  j.currentNavTarget = c.otherTree ? "Yard Plot9" : tree.dataKey;
  if (c.carrying) {
    GameObject& log = world.instantiate(*j.carryTemplate("Wood"), j.carryHolder.get());
    j.listCarry.push_back(&log);
    j.carryType = LumberJack::CarryObjType::Wood;
  }
  // This marks the tree as being felled but leaves isAvailable true, so the last check below holds
  // for this case as well.
  if (c.someoneCuts) tree.PlayCuttingEffect(true);
  j.gameObject().setPosition(testing::LumberWorld::spotsOf(kPlot).cut);
  run(0.1);
  EXPECT_FALSE(j.isCutting);
  // Felling clears isAvailable as it starts, so a tree that is still available shows that no
  // felling began.
  EXPECT_EQ(tree.isAvailable, true);
}

INSTANTIATE_TEST_SUITE_P(Refusals, FellRefusedTest,
                         ::testing::Values(FellCase{"withLogsInHands", true, false, false},
                                           FellCase{"whileSomeoneElseFells", false, true, false},
                                           FellCase{"atATreeItWasNotSentTo", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LumberJackTest, aLumberjackStandingAtTheTreeItIsSentToFellsItWithoutWalkingInAgain) {
  Tree& tree = standingTree({5});
  frames(2);
  // With the tree unlisted and unavailable, the lumberjack's entry into the cut volume leads to
  // nothing. Felling must then start from the later choice, because no second entry follows.
  registry::remove(area->waitingTrees, &tree);
  tree.isAvailable = false;
  LumberJack& j = jack(*area, "Jack", testing::LumberWorld::spotsOf(kPlot).cut);
  run(2.0);
  // The tree grows up under the lumberjack that already stands at its cut spot.
  tree.isAvailable = true;
  registry::append(area->waitingTrees, Ref<Tree>(&tree));
  until([&] { return j.isCutting; }, 3, "fells from where it stands");
}

// A pile of 5 takes two trips at capacity 3: the first leaves 2 logs, and the second brings the
// store from 3 to 5. The store holds 15 at level 1, so it has room for all of them.
TEST_F(LumberJackTest, logsArePickedToCapacityTheTreeIsListedAgainAndTheLogsGoToTheStore) {
  Tree& tree = standingTree({5});
  StoreHouse& s = yardStore();
  LumberJack& j = jack(*area, "Jack", {4, 0, 6});
  until([&] { return carried(j) == 3; }, 40, "picks three logs");
  // Extra time at a pile that still has logs would reveal a fourth pick-up.
  run(0.3);
  EXPECT_EQ(carried(j), 3) << "3 per WorkerCapacity level";
  EXPECT_EQ(tree.treeLogRemain, 2);
  until([&] { return registry::contains(area->waitingWoods, &tree); }, 8,
        "the tree is listed again on leaving");
  until([&] { return s.logCount == 3; }, 20, "the logs are stored");
  EXPECT_EQ(stored("TotalObj"), 3);
  until([&] { return s.logCount == 5; }, 40, "it comes back for the rest");
  EXPECT_EQ(stored("Yard Plot1"), 0) << "the emptied plot is for sale again";
  EXPECT_FALSE(tree.isAvailable);
}

TEST_F(LumberJackTest, aRaisedWorkerCapacityCountsAtTheNextPickUp) {
  // Level 2 allows 2 x 3 = 6 logs. The pile of 8 is larger than that, so it is the capacity that
  // ends the picking, not an empty pile.
  world.prefs().setInt("Yard_WorkerCapacity", 2);
  Tree& tree = standingTree({8});
  yardStore();
  LumberJack& j = jack(*area, "Jack", {4, 0, 6});
  until([&] { return carried(j) == 6; }, 40, "picks six logs");
  run(0.3);
  EXPECT_EQ(carried(j), 6);
  EXPECT_EQ(tree.treeLogRemain, 2);
}

TEST_F(LumberJackTest, withTheStoreFullALumberjackKeepsFellingAndBinsItsLogs) {
  // 15 is the whole capacity at level 1, so the store is full from the start. The count is saved
  // before the store house is made, because it is read back when the house starts.
  world.prefs().setInt("Yard Store_logCount", 15);
  world.prefs().setInt("TotalObj", 15);
  Tree& tree = standingTree({4});
  StoreHouse& s = yardStore();
  bin(*area, kBin);
  LumberJack& j = jack(*area, "Jack", {4, 0, 6});
  until([&] { return carried(j) == 3; }, 40, "fells and picks");
  until([&] { return j.listCarry.empty(); }, 30, "throws the logs away");
  EXPECT_EQ(s.logCount, 15);
  EXPECT_EQ(stored("TotalObj"), 15) << "a binned log is counted nowhere";
  until([&] { return tree.treeLogRemain == 0; }, 40, "comes back for the last log");
  until([&] { return j.listCarry.empty(); }, 30, "and bins it too");
  EXPECT_EQ(s.logCount, 15);
}

TEST_F(LumberJackTest, aDeliveryStopsWhenTheStoreFillsAndTheRestGoesToABin) {
  // Two free slots meet a load of three: 13 + 2 = 15, and one log is left over for the bin.
  world.prefs().setInt("Yard Store_logCount", 13);
  world.prefs().setInt("TotalObj", 13);
  standingTree({5});
  StoreHouse& s = yardStore();
  bin(*area, kBin);
  LumberJack& j = jack(*area, "Jack", {4, 0, 6});
  until([&] { return s.logCount == 15; }, 60, "fills the store");
  EXPECT_EQ(carried(j), 1) << "one log stays in hands";
  until([&] { return j.listCarry.empty(); }, 30, "the last one goes to the bin");
  run(1.0);
  EXPECT_EQ(s.logCount, 15);
  EXPECT_EQ(stored("TotalObj"), 15);
  EXPECT_TRUE(s.uiMax->activeSelf());
}

// Two trees of 6 give twelve logs for the five slots left above 10, so the lumberjacks compete for
// the last slots and the surplus has to be binned.
TEST_F(LumberJackTest, twoLumberjacksUnloadingAtTheLastSlotsNeverCountALogTwice) {
  world.prefs().setInt("Yard Store_logCount", 10);
  world.prefs().setInt("TotalObj", 10);
  standingTree({6}, kPlot, "Plot1");
  standingTree({6}, kPlot + glm::vec3(0, 0, 12), "Plot2");
  StoreHouse& s = yardStore();
  bin(*area, kBin);
  jack(*area, "Jack1", {4, 0, 6});
  jack(*area, "Jack2", {4, 0, 18});
  int most = 0;
  until(
      [&] {
        // The wait condition also samples the count each time it is checked, so a brief 16 would
        // be noticed even if the final count were 15 again.
        most = std::max(most, s.logCount);
        return s.logCount == 15 && registry::count(area->waitingWoods) == 0 &&
               area->gameObject().getComponentsInChildren<LumberJack>()[0]->listCarry.empty() &&
               area->gameObject().getComponentsInChildren<LumberJack>()[1]->listCarry.empty();
      },
      200, "both trees are emptied");
  EXPECT_EQ(most, 15) << "never past the capacity";
  EXPECT_EQ(stored("TotalObj"), 15);
  EXPECT_EQ(shownSlots(s), 15);
}

}  // namespace
}  // namespace tw
