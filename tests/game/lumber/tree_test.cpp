// Tree plots: how a plot starts from its saved state, its price per tree level, growing,
// felling and its logs, and the plot coming back for sale.
#include "game/lumber/tree.h"

#include <gtest/gtest.h>

#include "game/business/registry.h"
#include "tests/game/lumber/lumber_world.h"

namespace tw {
namespace {

// Base position for the plots here; the one test that needs a second plot sets it 12 units further
// along z.
const glm::vec3 kPlot{20, 0, 0};

// The fixture for the plot tests. The world and its key-value store are shared by the helpers and
// the test bodies, so a test shapes a plot's start by writing keys first and calling startedPlot
// afterwards.
class TreeTest : public ::testing::Test, public testing::LumberWorld {
 protected:
  // The yard area, started, and a plot in it, started.
  Tree& startedPlot(std::vector<int> logs = {4, 6, 8}, bool firstFree = false) {
    Block& area = yard();
    Tree& tree = plot(area, "Plot1", kPlot, std::move(logs), firstFree);
    frames(2);
    return tree;
  }
  // The area keeps one list of plots ready to be felled and another of plots with logs lying.
  // These two helpers look the plot up in them, so a test can check that lists and flags agree.
  bool listedToFell(Tree& tree) { return registry::contains(tree.block->waitingTrees, &tree); }
  bool listedForLogs(Tree& tree) { return registry::contains(tree.block->waitingWoods, &tree); }
  // True only for a fully grown plot: available, its tree and collider active, its sale holder and
  // stump hidden. One wrong part makes it false, so a false result does not tell which state the
  // plot is in.
  static bool standing(const Tree& tree) {
    return tree.isAvailable && tree.blockObj->activeSelf() && !tree.holderObj->activeSelf() &&
           tree.colliderObj->activeSelf() && !tree.treeStump->activeSelf();
  }
};

struct StartCase {
  const char* name;
  bool firstFree;
  std::int64_t planted;      // the plot's key; -1: never stored
  std::int64_t freeStatus;   // -1: never stored
  std::int64_t remainPrice;  // -1: never stored
  bool standing;
  const char* sign;  // the price shown while for sale
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class TreeStartTest : public TreeTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(TreeStartTest, aPlotStartsFromItsSavedState) {
  const StartCase& c = GetParam();
  // A negative value leaves the key out of the store instead of writing it. The difference
  // matters: with no remaining price stored a fresh plot asks $5, while a stored 0 counts as paid
  // off and plants the tree.
  auto store = [&](const std::string& key, std::int64_t value) {
    if (value >= 0) world.prefs().setInt(key, value);
  };
  store("Yard Plot1", c.planted);
  store("Yard Plot1_freestatus", c.freeStatus);
  store("Yard Plot1_remainPrice", c.remainPrice);
  // The keys must be stored before this call, because the plot reads them while it starts.
  Tree& tree = startedPlot({4, 6, 8}, c.firstFree);
  EXPECT_EQ(tree.dataKey, "Yard Plot1");
  EXPECT_EQ(standing(tree), c.standing);
  EXPECT_EQ(listedToFell(tree), c.standing);
  EXPECT_EQ(tree.holderObj->activeSelf(), !c.standing);
  // A standing plot has no price to show, so those cases leave the sign empty and it is not
  // compared.
  if (!c.standing) {
    EXPECT_EQ(tree.unlockText->text, c.sign);
  }
  // Checked for both first-free cases: on the fresh save the start itself must write the 1, in the
  // other case it was stored beforehand and must survive.
  if (c.firstFree) {
    EXPECT_EQ(stored("Yard Plot1_freestatus"), 1) << "the free planting is granted once";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, TreeStartTest,
    ::testing::Values(StartCase{"aFreePlotOnAFreshSaveStandsWithoutPayment", true, -1, -1, -1, true, ""},
                      StartCase{"aFreePlotEmptiedSinceStaysForSale", true, 0, 1, 5, false, "$5"},
                      StartCase{"aBoughtPlotStandsAfterARestart", false, 1, -1, -1, true, ""},
                      StartCase{"aFreshPlotIsForSaleAtFive", false, -1, -1, -1, false, "$5"},
                      StartCase{"aPartlyPaidPlotKeepsItsRemainingPrice", false, 0, -1, 3, false, "$3"},
                      StartCase{"aRemainingPriceShowsTheShortMoneyText", false, 0, -1, 1500, false, "$1.5K"},
                      // Paid to 0 and closed before the planting was stored: no payment could
                      // ever plant it again.
                      StartCase{"aPlotPaidOffButNotMarkedIsPlanted", false, 0, -1, 0, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The area's level counts from 1 and the model index from 0. In these cases the index is the level
// minus one, capped at the last model, and the price is 5 for each step: level 2 gives index 1 and
// 10, level 1000 with three models gives index 2 and 15.
struct LevelCase {
  int areaLevel;
  int treeLevel;  // the index used
  int price;
  int logs;
};

class TreeLevelTest : public TreeTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(TreeLevelTest, theAreasTreeLevelSetsThePriceTheModelAndTheLogs) {
  const LevelCase& c = GetParam();
  // Stored before the plot starts, because a plot takes its level when it is set up and does not
  // follow later changes by itself.
  world.prefs().setInt("Yard_TreeLevel", c.areaLevel);
  Tree& tree = startedPlot({4, 6, 8});
  EXPECT_EQ(tree.treeLevel, c.treeLevel);
  EXPECT_EQ(tree.GetPrice(), c.price);
  EXPECT_EQ(tree.unlockText->text, "$" + std::to_string(c.price));
  // Exactly one model may be active, the one at the level's index; the loop also catches a second
  // model left showing.
  for (std::size_t i = 0; i < tree.treeRoot->childCount(); ++i)
    EXPECT_EQ(tree.treeRoot->child(i)->activeSelf(), static_cast<int>(i) == c.treeLevel) << "model " << i;
  // The plot is marked as bought and reloaded with false; the growth test passes true instead to
  // get the growing phase. Felling it then shows the pile that belongs to the level.
  world.prefs().setInt("Yard Plot1", 1);
  tree.LoadTreeStatus(false);
  tree.FinishCutting();
  // The counter and the visible logs are checked separately, since one could be right while the
  // other is not.
  EXPECT_EQ(tree.treeLogRemain, c.logs);
  EXPECT_EQ(shownLogs(tree), c.logs);
  EXPECT_TRUE(tree.treeLogRoot->child(static_cast<std::size_t>(c.treeLevel))->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Levels, TreeLevelTest,
                         ::testing::Values(LevelCase{1, 0, 5, 4}, LevelCase{2, 1, 10, 6},
                                           LevelCase{3, 2, 15, 8},
                                           // Past the content's three models: the last one, not
                                           // a model that is not there.
                                           LevelCase{4, 2, 15, 8}, LevelCase{1000, 2, 15, 8}),
                         [](const auto& info) { return "level" + std::to_string(info.param.areaLevel); });

TEST_F(TreeTest, theAreaSellsNoTreeLevelPastThePlotsModels) {
  Block& area = yard();
  plot(area, "Plot1", kPlot, {4, 6});
  plot(area, "Plot2", kPlot + glm::vec3(0, 0, 12), {4, 6, 8});
  frames(2);
  EXPECT_EQ(area.UpgradeLimit("TreeLevel"), 2) << "the plot with the fewest models bounds the level";
  // From level 1 the first call reaches 2, and the second must change nothing because the limit is
  // 2.
  area.IncreaseUpgradeLevel("TreeLevel");
  area.IncreaseUpgradeLevel("TreeLevel");
  EXPECT_EQ(area.GetUpgradeLevel("TreeLevel"), 2);
  EXPECT_EQ(stored("Yard_TreeLevel"), 2);
}

TEST_F(TreeTest, aBoughtPlotGrowsForFiveSecondsBeforeItCanBeFelled) {
  Tree& tree = startedPlot();
  MeshRenderer* mesh = tree.treeRoot->child(0)->getComponentInChildren<MeshRenderer>(true);
  world.prefs().setInt("Yard Plot1", 1);
  tree.LoadTreeStatus(true);
  EXPECT_FALSE(tree.isAvailable);
  EXPECT_FALSE(tree.colliderObj->activeSelf());
  // The tree starts growing at scale 10 and ends at 50, which is checked again below once the time
  // is up.
  EXPECT_FLOAT_EQ(tree.treeObj->localScale().x, 10.0f);
  EXPECT_EQ(mesh->materialAt(0), "Bark") << "growing shows the first two materials swapped";
  // The two runs add up to 4.9 and 5.1 seconds, so the checks sit just before and just after the
  // five-second mark.
  run(4.9);
  EXPECT_FALSE(tree.isAvailable);
  EXPECT_FALSE(listedToFell(tree));
  run(0.2);
  EXPECT_TRUE(standing(tree));
  EXPECT_TRUE(listedToFell(tree));
  EXPECT_FLOAT_EQ(tree.treeObj->localScale().x, 50.0f);
  EXPECT_EQ(mesh->materialAt(0), "Leaves");
}

TEST_F(TreeTest, aCuttingSwingsAtPointNineSecondIntervalsUntilItIsFinished) {
  Tree& tree = startedPlot({4}, true);
  // The checks below fall at 0.85, 0.95, 1.45 and 1.85 seconds: before the first swing, just after
  // it, after its reset at 1.4, and after the second swing at 1.8.
  tree.PlayCuttingEffect(false);
  auto swinging = [&] { return tree.aniTree->getBool("Swing"); };
  run(0.85);
  EXPECT_FALSE(swinging());
  run(0.1);
  EXPECT_TRUE(swinging()) << "first swing at 0.9 s";
  EXPECT_TRUE(tree.psLeaf->isPlaying());
  run(0.5);
  EXPECT_FALSE(swinging()) << "reset by name 0.5 s later";
  run(0.4);
  EXPECT_TRUE(swinging()) << "second swing at 1.8 s";
  run(1.7);  // 3.5 s
  tree.FinishCutting();
  run(0.5);
  tree.aniTree->setBool("Swing", false);
  run(1.0);
  EXPECT_FALSE(swinging()) << "no swing after the cut is finished";
  // Finishing the cut replaces the model with the stump and lists the plot for log collection.
  EXPECT_TRUE(tree.treeStump->activeSelf());
  EXPECT_FALSE(tree.treeRoot->child(0)->activeSelf());
  EXPECT_TRUE(listedForLogs(tree));
}

TEST_F(TreeTest, theLastLogTakenPutsThePlotBackForSaleThreeSecondsLater) {
  // Area level 2 means model index 1, so this plot has 6 logs and costs 10.
  world.prefs().setInt("Yard_TreeLevel", 2);
  Tree& tree = startedPlot({4, 6, 8}, true);
  // Availability and the felling list are cleared by hand, so the test can fell the tree without a
  // cutter.
  tree.isAvailable = false;
  registry::remove(tree.block->waitingTrees, &tree);
  tree.FinishCutting();
  world.prefs().setInt("Yard_TreeLevel", 3);  // raised while the logs lie: the sign keeps the plot's level
  // Logs go from the top of the pile down: the first one taken hides child 5, the fifth hides
  // child 1.
  for (int taken = 1; taken <= 5; ++taken) {
    ASSERT_TRUE(tree.TakeLog());
    EXPECT_FALSE(tree.currLogs->child(static_cast<std::size_t>(6 - taken))->activeSelf()) << "highest first";
  }
  // With one log left the plot is still stored as bought; only the last log writes it back as
  // unsold.
  EXPECT_EQ(stored("Yard Plot1"), 1);
  ASSERT_TRUE(tree.TakeLog());
  EXPECT_FALSE(tree.TakeLog()) << "nothing is left to take";
  EXPECT_FALSE(listedForLogs(tree));
  EXPECT_EQ(stored("Yard Plot1"), 0);
  // 10 is the price of the plot's own level. The area's raised level 3 would have given 15.
  EXPECT_EQ(stored("Yard Plot1_remainPrice"), 10);
  EXPECT_EQ(shownLogs(tree), 6) << "the pile is whole again for the next cut, and hidden";
  EXPECT_FALSE(tree.treeLogRoot->child(1)->activeSelf());
  // The store changes at once with the last log, but the scene waits: at 2.9 seconds the stump is
  // still there, at 3.1 the sale holder has replaced it.
  run(2.9);
  EXPECT_TRUE(tree.treeStump->activeSelf());
  EXPECT_FALSE(tree.holderObj->activeSelf());
  run(0.2);
  EXPECT_FALSE(tree.treeStump->activeSelf());
  EXPECT_TRUE(tree.holderObj->activeSelf());
  EXPECT_EQ(tree.unlockPrice, 10);
  EXPECT_EQ(tree.unlockText->text, "$10");
  EXPECT_FALSE(tree.isAvailable);
}

TEST_F(TreeTest, aFelledTreeWithLogsLeftStandsAgainAfterARestart) {
  Tree& tree = startedPlot({4}, true);
  tree.isAvailable = false;
  tree.FinishCutting();
  tree.TakeLog();
  // The area goes away with its plot while the store stays, which stands in for closing the game.
  // The frame after it lets the removal finish before an area with the same keys is built.
  world.destroy(tree.block->gameObject());
  frames(1);
  // The free planting was already used by the first plot, so the tree can stand here only because
  // the plot's own key still says bought.
  Tree& again = startedPlot({4}, true);
  EXPECT_TRUE(standing(again)) << "the logs are lost, the tree is not";
  EXPECT_EQ(again.treeLogRemain, 0);
}

TEST_F(TreeTest, raisingTheTreeLevelLeavesAStandingTreeAsItIsUntilItIsSetUpAgain) {
  Tree& tree = startedPlot({4, 6, 8}, true);
  tree.block->IncreaseUpgradeLevel("TreeLevel");
  EXPECT_EQ(tree.treeLevel, 0);
  EXPECT_TRUE(tree.treeRoot->child(0)->activeSelf());
  // Setting the plot up again is what applies the raised level: the index moves from 0 to 1 and
  // the second model takes over.
  tree.LoadTreeStatus(false);
  EXPECT_EQ(tree.treeLevel, 1);
  EXPECT_TRUE(tree.treeRoot->child(1)->activeSelf());
}

}  // namespace
}  // namespace tw
