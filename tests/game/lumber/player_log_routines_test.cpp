// The business player in a lumber yard: paying for plots, felling, picking logs, the store
// house's spot and the exchange.
#include "game/lumber/player_log_routines.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "game/business/registry.h"
#include "tests/game/lumber/lumber_world.h"

namespace tw {
namespace {

const glm::vec3 kPlot{20, 0, 0};
const glm::vec3 kStore{-20, 0, 10};
const glm::vec3 kExchange{-20, 0, -10};
const glm::vec3 kAway{0, 0, -20};

class PlayerLogTest : public ::testing::Test, public testing::LumberWorld {
 protected:
  PlayerLogTest() {
    player = &makePlayer();
    hud->joystick = &world.createObject("Joystick", &hud->gameObject()).addComponent<VirtualJoystick>();
    area = &yard();
    GameObject& axe = world.createObject("Axe", character);
    axe.setActive(false);
    player->axie = &axe;
  }
  // `planted` decides between a standing tree and a plot for sale. The two frames let the tree
  // start, so that a test can use its price and lists at once.
  Tree& startedPlot(bool planted, std::vector<int> logs = {4, 6, 8}) {
    Tree& tree = plot(*area, "Plot1", kPlot, std::move(logs), planted);
    frames(2);
    return tree;
  }
  // Puts the plot in its state after a felling without the 3.5 s at the tree: it is reserved the
  // way a feller reserves it, unavailable and off waitingTrees, and then FinishCutting leaves the
  // logs to pick.
  Tree& felledPlot(std::vector<int> logs = {4, 6, 8}) {
    Tree& tree = startedPlot(true, std::move(logs));
    tree.isAvailable = false;
    registry::remove(area->waitingTrees, &tree);
    tree.FinishCutting();
    return tree;
  }
  GameObject& exchange() { return volume("ExchangeTrigger", kExchange, area->blockObj.get()); }
  int carried() const { return static_cast<int>(player->listCarry.size()); }

  PlayerController* player = nullptr;
  Block* area = nullptr;
};

// 1234 passes through all three price bands: 24 steps of 10 lead down to 994, 179 steps of 5 to
// 99, and 99 steps of 1 to zero.
TEST_F(PlayerLogTest, aPlotIsPaidInStepsOfTenFiveAndOneAfterMoreThanASecondOnItsSign) {
  world.prefs().setInt("Yard Plot1_remainPrice", 1234);
  Tree& tree = startedPlot(false);
  player->cashAmount = 5000;
  walkTo(testing::LumberWorld::spotsOf(kPlot).sign);
  run(0.98);
  EXPECT_EQ(tree.unlockPrice, 1234) << "not before the stay passes 1 s";
  std::vector<int> prices{tree.unlockPrice};
  ASSERT_TRUE(runUntil(
      [&] {
        if (tree.unlockPrice != prices.back()) prices.push_back(tree.unlockPrice);
        return tree.unlockPrice == 0;
      },
      20.0));
  std::set<std::pair<int, int>> steps;  // (the price before the step's band, the step)
  for (std::size_t i = 1; i < prices.size(); ++i) {
    const int before = prices[i - 1];
    const int step = before - prices[i];
    // The limits are strict: a price of exactly 1000 is paid in fives and one of exactly 100 in
    // ones.
    const int expected = before > 1000 ? 10 : before > 100 ? 5 : 1;
    ASSERT_EQ(step, std::min(expected, before)) << "from " << before;
  }
  EXPECT_EQ(player->cashAmount, 5000 - 1234);
  run(0.05);
  EXPECT_EQ(stored("Yard Plot1"), 1);
  EXPECT_FALSE(tree.holderObj->activeSelf());
  EXPECT_FALSE(tree.isAvailable) << "a bought tree grows first";
  run(5.1);
  EXPECT_TRUE(tree.isAvailable);
}

TEST_F(PlayerLogTest, aPaymentThatRunsOutOfCashKeepsWhatIsLeftAndStartsTheStayAgain) {
  world.prefs().setInt("Yard Plot1_remainPrice", 50);
  Tree& tree = startedPlot(false);
  // A price of 100 or less goes down in ones, so 3 of cash pays three steps, from 50 to 47, and
  // the payment stops with no cash left.
  player->cashAmount = 3;
  walkTo(testing::LumberWorld::spotsOf(kPlot).sign);
  run(1.2);
  EXPECT_EQ(tree.unlockPrice, 47);
  EXPECT_EQ(stored("Yard Plot1_remainPrice"), 47);
  EXPECT_EQ(tree.unlockText->text, "$47");
  EXPECT_EQ(player->cashAmount, 0);
  // The player has stood on the sign for 1.2 s, so a timer below 1 s shows that it was set back
  // and that the next payment has to wait out the stay again.
  EXPECT_LT(player->unlockObjTriggerStayTime, 1.0);
}

TEST_F(PlayerLogTest, thePlayerFellsAStandingTreeEmptyHandedWithTheJoystickOff) {
  Tree& tree = startedPlot(true);
  walkTo(testing::LumberWorld::spotsOf(kPlot).cut);
  frames(2);
  EXPECT_TRUE(player->cutting);
  EXPECT_TRUE(tree.cutting);
  EXPECT_FALSE(tree.isAvailable);
  EXPECT_FALSE(registry::contains(area->waitingTrees, &tree));
  EXPECT_TRUE(player->axie->activeSelf());
  EXPECT_FALSE(hud->joystick->activated) << "the stick rests while the axe swings";
  run(3.4);
  EXPECT_TRUE(player->cutting);
  run(0.15);
  EXPECT_FALSE(player->cutting);
  EXPECT_FALSE(player->axie->activeSelf());
  EXPECT_TRUE(hud->joystick->activated);
  EXPECT_EQ(tree.treeLogRemain, 4);
  EXPECT_TRUE(registry::contains(area->waitingWoods, &tree));
}

TEST_F(PlayerLogTest, thePlayerCarryingLogsDoesNotFell) {
  Tree& tree = startedPlot(true);
  giveLogs(*player, 1);
  walkTo(testing::LumberWorld::spotsOf(kPlot).cut);
  run(0.5);
  EXPECT_FALSE(player->cutting);
  EXPECT_TRUE(tree.isAvailable);
}

// `picked` is the smaller of 3 x capacityLevel and `logs`: level 2 takes 6 from a pile of 8 but
// all 4 from a pile of 4, and level 5 could take 15 but finds 8.
struct PickCase {
  int capacityLevel;
  int logs;
  int picked;
};

class PlayerPickTest : public PlayerLogTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PlayerPickTest, logsArePickedUpToThreePerCapacityLevel) {
  const PickCase& c = GetParam();
  world.prefs().setInt("player_PlayerCapacity", c.capacityLevel);
  Tree& tree = felledPlot({c.logs});
  walkTo(testing::LumberWorld::spotsOf(kPlot).wood);
  // 1.42 s allows for twelve picks at 0.11 s each, more than the largest pile holds, so the player
  // stops at its limit and not for want of time.
  run(0.11 * 12 + 0.1);
  EXPECT_EQ(carried(), c.picked);
  EXPECT_EQ(tree.treeLogRemain, c.logs - c.picked);
  // Picking the last log resets the plot and shows the whole pile again, so 4 picked of 4 shows 4
  // logs, while 3 picked of 8 shows 5.
  EXPECT_EQ(shownLogs(tree), c.logs == c.picked ? c.logs : c.logs - c.picked)
      << "a reset pile is whole again";
  EXPECT_EQ(player->carryType, PlayerController::CarryObjType::Wood);
  const GameObject* woodTemplate = player->carryTemplate("Wood");
  // The first log lies at the template's height and each further one 0.17 m higher, so the third
  // is 0.34 m up.
  EXPECT_NEAR(player->listCarry.back()->localPosition().y - woodTemplate->localPosition().y,
              0.17f * static_cast<float>(c.picked - 1), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Capacities, PlayerPickTest,
                         ::testing::Values(PickCase{1, 8, 3}, PickCase{2, 8, 6}, PickCase{2, 4, 4},
                                           PickCase{5, 8, 8}),
                         [](const auto& info) {
                           // Level 2 occurs twice and test names must be unique, so the pile size
                           // is part of the name.
                           return "level" + std::to_string(info.param.capacityLevel) + "of" +
                                  std::to_string(info.param.logs);
                         });

TEST_F(PlayerLogTest, leavingATreeWithLogsLeftListsItOnceAndComingBackTakesItOff) {
  Tree& tree = felledPlot({8});
  const glm::vec3 wood = testing::LumberWorld::spotsOf(kPlot).wood;
  walkTo(wood);
  run(0.1);
  EXPECT_FALSE(registry::contains(area->waitingWoods, &tree)) << "the player collecting holds the tree";
  run(0.5);
  walkTo(kAway);
  run(0.1);
  walkTo(wood);
  frames(2);
  walkTo(kAway);
  run(0.1);
  // The entries are counted because contains() would not notice a duplicate left by the second
  // departure.
  EXPECT_EQ(std::count_if(area->waitingWoods.begin(), area->waitingWoods.end(),
                          [&](const Ref<Tree>& t) { return t.get() == &tree; }),
            1);
  world.prefs().setInt("player_PlayerCapacity", 2);  // room for more
  walkTo(wood);
  run(0.05);
  EXPECT_FALSE(registry::contains(area->waitingWoods, &tree));
}

// No log is made or lost: carrying + stored equals carriedAfter + storedAfter in each case, as in
// 3 + 13 = 1 + 15.
struct StoreEntryCase {
  const char* name;
  int carrying;
  int stored;
  int carriedAfter;
  int storedAfter;
};

void PrintTo(const StoreEntryCase& c, std::ostream* os) { *os << c.name; }

class StoreEntryTest : public PlayerLogTest, public ::testing::WithParamInterface<StoreEntryCase> {};

TEST_P(StoreEntryTest, enteringTheStoreDeliversWithLogsAndTakesOutEmptyHanded) {
  const StoreEntryCase& c = GetParam();
  world.prefs().setInt("Yard Store_logCount", c.stored);
  world.prefs().setInt("TotalObj", c.stored);
  StoreHouse& s = store(*area, kStore);
  frames(2);
  // With a count of zero giveLogs still sets carryType to Wood, so the empty-handed cases show
  // that the direction depends on the logs in hand, not on the type.
  giveLogs(*player, c.carrying);
  walkTo(storeSpot);
  // Two seconds cover the transfer and some standing still. Once three logs are stored the hands
  // are empty, yet the player must not start taking them out again.
  run(2.0);
  EXPECT_EQ(carried(), c.carriedAfter);
  EXPECT_EQ(s.logCount, c.storedAfter);
  EXPECT_EQ(stored("TotalObj"), c.storedAfter) << "the player's total moves with every log";
}

INSTANTIATE_TEST_SUITE_P(Entries, StoreEntryTest,
                         ::testing::Values(StoreEntryCase{"threeLogsAreStored", 3, 0, 0, 3},
                                           StoreEntryCase{"emptyHandedTakesOutUpToCapacity", 0, 5, 3, 2},
                                           StoreEntryCase{"emptyHandedTakesTheLastLogs", 0, 2, 2, 0},
                                           // Stored up to the full store; the rest stays in hands, and
                                           // nothing is taken back out while standing there.
                                           StoreEntryCase{"aFillingStoreLeavesTheRestInHands", 3, 13, 1, 15},
                                           StoreEntryCase{"aFullStoreTakesNothing", 3, 15, 3, 15},
                                           StoreEntryCase{"anEmptyStoreGivesNothing", 0, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerLogTest, theExchangeBuysEveryLogAtTheDaysPrice) {
  exchange();
  frames(1);
  hud->priceToday = 4;  // after the HUD's start, which draws the day's price
  player->cashAmount = 10;
  giveLogs(*player, 3);
  walkTo(kExchange);
  run(0.5);
  EXPECT_EQ(player->cashAmount, 10 + 3 * 4);
  EXPECT_TRUE(player->listCarry.empty());
  run(1.1);
  EXPECT_EQ(stored("TotalCash"), 22) << "saved by the auto-save";
}

TEST_F(PlayerLogTest, aSaleAtTheTopOfTheCashTotalStopsThereInsteadOfWrapping) {
  exchange();
  frames(1);
  hud->priceToday = 5;  // after the HUD's start, which draws the day's price
  // The first sale gives INT_MAX - 2, the second would pass the top by 3 and stops at INT_MAX, and
  // the third adds nothing.
  player->cashAmount = INT_MAX - 7;
  giveLogs(*player, 3);
  walkTo(kExchange);
  run(0.5);
  EXPECT_EQ(player->cashAmount, INT_MAX);
}

TEST_F(PlayerLogTest, leavingTheExchangeStopsTheSale) {
  exchange();
  frames(1);
  hud->priceToday = 2;  // after the HUD's start, which draws the day's price
  giveLogs(*player, 3);
  walkTo(kExchange);
  // 0.12 s is time for one sale. The 0.5 s spent away would be enough for the other two, as in the
  // full sale above, so two logs left in hand show that the sale stopped.
  run(0.12);
  walkTo(kAway);
  run(0.5);
  EXPECT_EQ(carried(), 2);
  EXPECT_EQ(player->cashAmount, 2);
}

}  // namespace
}  // namespace tw
