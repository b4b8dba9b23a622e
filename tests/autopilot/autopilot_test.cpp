// `thumbworks sim --bot`: the autopilot plays the egg farm through the player's inputs, and its
// report. Runs use 30 frames a second, as the long headless runs do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "bot_command.h"

namespace tw::testing {
namespace {

// How long a fresh save may take to its first unlock, in game seconds, for the focused persona
// at 30 fps. Measured over seeds 1 to 40: median 177 s, p90 208 s, slowest 303 s (seed 27);
// seeds 1 to 8: median 175 s, slowest 213 s (docs/autopilot.md). A content change that makes the
// start a third slower fails here.
constexpr double kFirstUnlockMedianBudget = 240;
constexpr double kFirstUnlockBudget = 330;

const std::string kFarm = "--level eggfarm --fps 30 --bot ";

Json figures(const BotRun& r) { return r.json.is_object() ? r.json["bot"]["figures"] : Json(); }

// A save whose first chicken died of old age a day before the run and whose player has cash.
std::string deadHenWithCash() { return " --prefs " + quote(botContent() + "dead_hen_cash.json"); }

TEST(BalanceGate, aFreshSaveReachesItsFirstUnlockWithinTheMeasuredBudget) {
  const BotRun r = runSim(kFarm + "--persona focused --runs 8 --jobs 8 --seed 1 --seconds " +
                          std::to_string(static_cast<int>(kFirstUnlockBudget)));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json& first = r.json["bot"]["figures"]["timeToFirstUnlockSeconds"];
  // Every run unlocked something within the run, which is as long as the budget.
  ASSERT_EQ(first["runs"], 8) << r.json["bot"]["perRun"].dump(1);
  EXPECT_LE(first["median"].get<double>(), kFirstUnlockMedianBudget);
}

// The farm's first hour, focused, seeds 1 to 8: the waits between two purchases that change the
// farm (a lock, an area). Measured (docs/autopilot.md): median 12.6 to 13.1 min, longest 21.9
// to 22.3 min (the wait for the second farm's third hen). The same bounds hold over three
// hours (scripts/check-pacing); content that leaves the farm with nothing new for half an hour
// fails here.
constexpr double kUnlockGapMedianBudget = 15 * 60;
constexpr double kUnlockGapLongestBudget = 30 * 60;

TEST(BalanceGate, theFirstHourUnlocksSomethingNewEveryQuarterHourAndNeverWaitsHalfAnHour) {
  const BotRun r = runSim(kFarm + "--persona focused --runs 8 --jobs 4 --seed 1 --hours 1");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const Json& run : r.json["bot"]["perRun"]) {
    const Json& f = run["figures"];
    SCOPED_TRACE("seed " + run["seed"].dump());
    EXPECT_LE(f["unlockGapMedianSeconds"].get<double>(), kUnlockGapMedianBudget);
    EXPECT_LE(f["unlockGapLongestSeconds"].get<double>(), kUnlockGapLongestBudget);
    EXPECT_EQ(f["somethingLeftToBuy"], 1);
  }
}

TEST(Autopilot, buysAtLocksPanelsAndTheHudWithoutTheCashEverGoingNegative) {
  const auto dir = freshDir("buys");
  const BotRun r = runSim(kFarm + "--seconds 240 --report " + quote(dir.string()) + deadHenWithCash());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json f = figures(r);
  // The dead chicken is revived first, then the cheapest things on offer are bought.
  EXPECT_EQ(f["revivalsBought"], 1);
  EXPECT_GT(f["capacityBought"].get<int>(), 0);
  EXPECT_GT(f["locksUnlocked"].get<int>(), 0);
  EXPECT_GT(f["levelSteps"].get<int>() + f["speedSteps"].get<int>(), 0);
  EXPECT_EQ(r.json["prefs"]["PlayerCapacity"], f["capacity"]);
  EXPECT_GE(f["minCash"].get<int>(), 0);
  // Every minute of the timeline, too: the cash column is the second.
  std::istringstream csv(readFile(dir / "timeline.csv"));
  std::string line;
  std::getline(csv, line);
  int rows = 0;
  while (std::getline(csv, line)) {
    ++rows;
    const std::size_t a = line.find(','), b = line.find(',', a + 1);
    EXPECT_GE(std::stoi(line.substr(a + 1, b - a - 1)), 0) << line;
  }
  EXPECT_EQ(rows, 5);  // minutes 0 to 4
}

struct LockScene {
  const char* scene;
  bool cheapUnlocked;
};

TEST(Autopilot, paysIntoTheCheapestLockItCanReach) {
  // Two locks, 20 and 40, and cash for both; in one scene the cheap one is walled in.
  const LockScene cases[] = {{"locks_open.json", true}, {"locks_walled.json", false}};
  for (const LockScene& c : cases) {
    const BotRun r = runSim("--scene " + quote(botContent() + c.scene) + " --bot --seconds 12 --prefs " +
                            quote(botContent() + "cash_100.json"));
    ASSERT_EQ(r.exitCode, 0) << c.scene << "\n" << r.err;
    const Json& unlocks = r.json["bot"]["unlocks"];
    ASSERT_EQ(unlocks.size(), 2u) << c.scene;
    const Json& cheap = unlocks[0]["lock"] == "CheapLock" ? unlocks[0] : unlocks[1];
    const Json& dear = unlocks[0]["lock"] == "CheapLock" ? unlocks[1] : unlocks[0];
    ASSERT_TRUE(dear["seconds"].is_number()) << c.scene;
    EXPECT_EQ(cheap["seconds"].is_number(), c.cheapUnlocked) << c.scene;
    if (c.cheapUnlocked) {
      EXPECT_LT(cheap["seconds"].get<double>(), dear["seconds"].get<double>()) << c.scene;
    }
    EXPECT_EQ(r.json["prefs"]["TotalCash"], c.cheapUnlocked ? 40 : 60) << c.scene;
  }
}

struct PersonaCase {
  const char* persona;
  int revivalsBought;
  int videosWatched;
  int freeRewards;
};

TEST(Autopilot, eachPersonaRevivesTheDeadChickenItsOwnWay) {
  const PersonaCase cases[] = {
      {"focused", 1, 0, 0},
      {"casual", 1, 0, 0},
      {"adwatcher", 0, 1, 1},
  };
  for (const PersonaCase& c : cases) {
    const BotRun r = runSim(kFarm + "--seconds 90 --persona " + c.persona + deadHenWithCash());
    ASSERT_EQ(r.exitCode, 0) << c.persona << "\n" << r.err;
    const Json f = figures(r);
    EXPECT_EQ(f["revivalsBought"], c.revivalsBought) << c.persona;
    EXPECT_EQ(f["videosWatched"], c.videosWatched) << c.persona;
    EXPECT_EQ(f["freeRewards"], c.freeRewards) << c.persona;
    // Revived either way: born again during the run.
    EXPECT_GE(r.json["prefs"]["Farm_Row1_Hen_born"].get<long long>(), 1767225600) << c.persona;
  }
}

TEST(Autopilot, closesTheWelcomeBackLedgerAsAPlayerWouldAndPlaysOn) {
  // A save last played three days ago: the ledger opens after the tap and covers the HUD.
  const std::string prefs = std::string(TW_SOURCE_DIR) + "/tests/game/content/scripts/ledger_days_later.json";
  const BotRun r = runSim(kFarm + "--seconds 120 --prefs " + quote(prefs) + " --watch " +
                          quote("HUD/WelcomeBack/Panel:active") + " --watch " +
                          quote("HUD/WelcomeBack/Panel/Away:UiText.text"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.json["watch"]["HUD/WelcomeBack/Panel/Away:UiText.text"], "3 DAYS WENT BY") << "it was shown";
  EXPECT_EQ(r.json["watch"]["HUD/WelcomeBack/Panel:active"], false);
  // The dead hen is revived (it has the cash), and the farm is played from there.
  EXPECT_EQ(figures(r)["revivalsBought"], 1);
  EXPECT_GT(figures(r)["eggsSold"].get<int>(), 0);
}

TEST(Autopilot, theCasualPlayerIdlesBetweenErrandsAndTheFocusedOneDoesNot) {
  const BotRun focused = runSim(kFarm + "--seconds 300 --persona focused");
  const BotRun casual = runSim(kFarm + "--seconds 300 --persona casual");
  ASSERT_EQ(focused.exitCode, 0) << focused.err;
  ASSERT_EQ(casual.exitCode, 0) << casual.err;
  EXPECT_LT(figures(casual)["errands"].get<int>() * 2, figures(focused)["errands"].get<int>());
  EXPECT_LT(figures(casual)["customersServed"].get<int>(), figures(focused)["customersServed"].get<int>());
}

TEST(Autopilot, theSameSeedGivesTheSameReportAndAnotherSeedAnother) {
  const auto dir = freshDir("same");
  auto run = [&](const std::string& name, int seed) {
    const BotRun r = runSim(kFarm + "--seconds 150 --seed " + std::to_string(seed) + " --report " +
                            quote((dir / name).string()));
    EXPECT_EQ(r.exitCode, 0) << r.err;
  };
  run("a", 7);
  run("b", 7);
  run("c", 8);
  for (const char* file : {"timeline.csv", "summary.json", "cash.svg", "unlocks.svg"}) {
    const std::string a = readFile(dir / "a" / file);
    EXPECT_FALSE(a.empty()) << file;
    EXPECT_EQ(a, readFile(dir / "b" / file)) << file;
  }
  EXPECT_NE(readFile(dir / "a" / "timeline.csv"), readFile(dir / "c" / "timeline.csv"));
}

// The salon from a fresh save: the second desk (200) first, then the cheapest thing it can buy
// while keeping the shops' first prices back (the first capacity step, 300; the hair-wash room,
// 500...), and from the room's opening on it serves the basin: every mini-game bought at its
// cheapest choice (5). What it reports adds up: every purchase at its price, every check-in paid
// 5 to 9 and every wash 8 to 15.
TEST(Autopilot, theSalonsAutopilotBuysTheSecondDeskFirstServesTheBasinAndItsFiguresAddUp) {
  // Every lock's price still to pay, watched: a payment may be going on when the run ends.
  std::string watches;
  const char* locks[] = {"TicketCounter/Desk2Lock",  "Locks/HairWash",           "Locks/HairCut",
                         "HairWash/Room/Basin2Lock", "HairWash/Room/Basin3Lock", "HairCut/Room/Chair2Lock",
                         "HairCut/Room/Chair3Lock"};
  for (const char* lock : locks) watches += std::string(" --watch ") + lock + ":ObjectLock.unlockPrice";
  const BotRun r = runSim("--level salon --bot --seconds 600" + watches);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json& bot = r.json["bot"];
  const Json f = figures(r);
  ASSERT_EQ(bot["level"], "salon");
  const Json& desk = bot["unlocks"][0];
  EXPECT_EQ(desk["lock"], "TicketCounter/Desk2Lock");
  ASSERT_TRUE(desk["seconds"].is_number()) << bot.dump(1);
  EXPECT_LT(desk["seconds"].get<double>(), 150) << "a new player's first unlock within a few minutes";
  EXPECT_DOUBLE_EQ(f["timeToFirstUnlockSeconds"].get<double>(), desk["seconds"].get<double>());
  int lockSpent = 0;
  bool washRoom = false;
  ASSERT_EQ(bot["unlocks"].size(), std::size(locks)) << "every lock of the salon is in the report";
  for (const Json& u : bot["unlocks"]) {
    const std::string lock = u["lock"].get<std::string>();
    const Json& left = r.json["watch"][lock + ":ObjectLock.unlockPrice"];
    ASSERT_TRUE(left.is_number()) << lock;
    lockSpent += u["price"].get<int>() - left.get<int>();
    washRoom = washRoom || (lock == "Locks/HairWash" && u["seconds"].is_number());
  }
  EXPECT_TRUE(washRoom) << "the hair-wash room within ten minutes: " << bot.dump(1);
  EXPECT_EQ(f["spentOnLocks"], lockSpent) << "every payment into a lock, part payments too";
  EXPECT_GE(f["minCash"].get<int>(), 0);
  const int upgrades = f["upgradesBought"].get<int>();
  const int games = f["miniGamesPlayed"].get<int>();
  EXPECT_EQ(f["shopSpent"].get<int>(), 5 * games) << "the cheapest shampoo every time";
  EXPECT_EQ(f["cashSpent"].get<int>(), lockSpent + 500 * f["staffHired"].get<int>() +
                                           300 * upgrades * (upgrades + 1) / 2 + f["shopSpent"].get<int>());
  EXPECT_EQ(f["finalCash"].get<int>(), f["cashEarned"].get<int>() - f["cashSpent"].get<int>());
  // Each wash is a mini-game the autopilot held to its end; the one in play at the end may be
  // paid but not counted yet.
  const int washes = f["washes"].get<int>();
  EXPECT_GE(games, 5);
  EXPECT_LE(std::abs(washes - games), 1);
  EXPECT_EQ(f["cuts"], 0) << "the hair-cut room is dearer than ten minutes earn";
  EXPECT_LT(f["longestWaitSeconds"].get<double>(), 60) << "a basin's customer is served within a minute";
  const int checkIns = f["customersCheckedIn"].get<int>();
  EXPECT_GT(checkIns, 100);
  // The last payments may still be counting in when the run ends.
  EXPECT_GE(f["cashEarned"].get<int>(), 5 * checkIns + 8 * washes - 2 * 15);
  EXPECT_LE(f["cashEarned"].get<int>(), 9 * checkIns + 15 * washes);
}

// The coin mine from a fresh save: documents carried to the officer pay for the manufacture,
// then the racks; the racks are kept full of servers, and coins are sold when a purchase needs
// the cash. What it reports adds up: every station and server at its price, the coins mined less
// those sold are the coins left.
TEST(Autopilot, theCoinMinesAutopilotBuysTheRoomKeepsTheRacksFullAndItsFiguresAddUp) {
  const BotRun r = runSim("--level coinmine --bot --seconds 900 --fps 30");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json& bot = r.json["bot"];
  const Json f = figures(r);
  ASSERT_EQ(bot["level"], "coinmine");
  ASSERT_EQ(bot["unlocks"].size(), 3u) << bot.dump(1);
  double last = 0;
  for (const Json& u : bot["unlocks"]) {
    ASSERT_TRUE(u["seconds"].is_number()) << u.dump();
    EXPECT_GE(u["seconds"].get<double>(), last) << "the manufacture, then the racks in turn";
    last = u["seconds"].get<double>();
  }
  EXPECT_EQ(bot["unlocks"][0]["lock"], "Mining/Manufacture");
  EXPECT_LT(last, 300) << "the room is bought within five minutes";
  // Twelve slots, each server 61 s: a full room uses about twelve servers a minute.
  EXPECT_GT(f["serversInstalled"].get<int>(), 100);
  EXPECT_LE(f["serversBought"].get<int>() - f["serversInstalled"].get<int>(), 6)
      << "at most a hand of servers";
  EXPECT_EQ(f["cashSpent"].get<int>(), 100 + 50 + 300 + 20 * f["serversBought"].get<int>());
  EXPECT_EQ(f["finalCash"].get<int>(), f["cashEarned"].get<int>() - f["cashSpent"].get<int>());
  EXPECT_GE(f["minCash"].get<int>(), 0);
  EXPECT_GT(f["coinSales"].get<int>(), 0);
  EXPECT_NEAR(f["coinsMined"].get<double>() - f["coinsSold"].get<double>(), f["finalCoins"].get<double>(),
              1e-9);
  // Sold at the bank's rate, to the cash unit.
  EXPECT_EQ(f["cashFromCoins"].get<int>(),
            static_cast<int>(std::llround(f["coinsSold"].get<double>() * 100000)));
  EXPECT_EQ(f["failedWalks"], 0);
}

// A server bought on the way with no rack to take it once kept the hands full for good: no more
// documents, no cash, no rack. Each persona and seed buys the whole room.
TEST(Autopilot, everyCoinMinePlayerBuysTheWholeRoomWhateverItWalksOver) {
  for (const char* run :
       {"--persona casual --seed 2", "--persona casual --seed 3", "--persona focused --seed 2"}) {
    const BotRun r = runSim(std::string("--level coinmine --bot --seconds 900 --fps 30 ") + run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json f = figures(r);
    EXPECT_EQ(f["locksUnlocked"], 3) << run;
    EXPECT_GT(f["serversInstalled"].get<int>(), 50) << run;
  }
}

// The lumber yard from a fresh save with no cash: the free plots' logs are the first money, then
// plots are bought, logs hauled from the store to the exchange, the woodlot opened within the
// hour, upgrades and a lumberjack bought. Every cash unit earned is a log sold at 1 to 5.
TEST(Autopilot, theLumberYardsAutopilotSellsLogsBuysPlotsOpensTheWoodlotAndHires) {
  const BotRun r = runSim("--level lumberyard --bot --hours 2 --fps 30");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json& bot = r.json["bot"];
  const Json f = figures(r);
  ASSERT_EQ(bot["level"], "lumberyard");
  const Json& woodlot = bot["unlocks"][0];
  EXPECT_EQ(woodlot["lock"], "Locks/Woodlot");
  ASSERT_TRUE(woodlot["seconds"].is_number()) << bot.dump(1);
  EXPECT_LT(woodlot["seconds"].get<double>(), 3600);
  EXPECT_GE(f["plotsBought"].get<int>(), 10);
  EXPECT_GT(f["logsTakenOut"].get<int>(), 0) << "hauls from the store";
  EXPECT_GE(f["staffHired"].get<int>(), 1);
  EXPECT_GE(f["upgradesBought"].get<int>(), 1);
  EXPECT_GE(f["minCash"].get<int>(), 0);
  const int sold = f["logsSold"].get<int>();
  EXPECT_GE(f["cashEarned"].get<int>(), sold);
  EXPECT_LE(f["cashEarned"].get<int>(), 5 * sold);
}

TEST(Autopilot, theAirportsAutopilotOpensItsAreasForSaleAndCleansTheRoomsItsTravellersSleptIn) {
  // The areas for sale bring the travellers who sleep in the rooms: a pilot that saved for
  // staff first opened neither in 15 minutes and earned half as much.
  const BotRun r = runSim("--level airport --bot --seconds 600 --fps 30");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json& bot = r.json["bot"];
  const Json f = figures(r);
  ASSERT_EQ(bot["level"], "airport");
  ASSERT_EQ(bot["unlocks"].size(), 2u) << bot.dump(1);
  for (const Json& area : bot["unlocks"]) EXPECT_TRUE(area["seconds"].is_number()) << area.dump();
  const int rooms = f["roomsCleaned"].get<int>();
  EXPECT_GE(rooms, 1) << bot.dump(1);
  EXPECT_EQ(f["roomsCleanedByPlayer"].get<int>(), rooms) << "nobody else cleans";
  EXPECT_LT(f["longestRoomWaitSeconds"].get<double>(), 60) << "the sign is followed at once";
  // A flagged case is resolved at its desk; one may be flagged as the run ends.
  EXPECT_GE(f["casesResolved"].get<int>(), f["casesFlagged"].get<int>() - 1);
  EXPECT_GE(f["minCash"].get<int>(), 0);
  // Rooms pay 10 to 19 each, on top of the check-ins and cases.
  EXPECT_GE(f["cashEarned"].get<int>(), 10 * rooms);
  EXPECT_EQ(f["failedWalks"].get<int>(), 0);
}

TEST(Report, theFolderHoldsAMinuteByMinuteTimelineTwoChartsAndTheSummary) {
  const auto dir = freshDir("report");
  const BotRun r = runSim(kFarm + "--seconds 180 --report " + quote(dir.string()));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string csv = readFile(dir / "timeline.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "minute,cash,cashInPiles,eggsLaid,eggsSold,customersServed,customersUnpaid,livingChickens,"
            "locksUnlocked,"
            "cashEarned,cashSpent,capacity");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5);  // the header and minutes 0 to 3
  for (const char* chart : {"cash", "unlocks", "spending"}) {
    const std::string svg = readFile(dir / (std::string(chart) + ".svg"));
    EXPECT_EQ(svg.rfind("<svg", 0), 0u) << chart;
    EXPECT_NE(svg.find("</svg>"), std::string::npos) << chart;
    EXPECT_EQ(readFile(dir / (std::string(chart) + ".png")).substr(1, 3), "PNG") << chart;
  }
  // The first lock's purchase sits on the cash line.
  EXPECT_NE(readFile(dir / "cash.svg").find("bought: lock"), std::string::npos);
  // Locks by what their signs say, not by object paths.
  EXPECT_NE(readFile(dir / "unlocks.svg").find("NEW CHICKEN, EGG FARM"), std::string::npos);
  EXPECT_EQ(readFile(dir / "unlocks.svg").find("Farm/Row3Lock"), std::string::npos);

  const Json summary = Json::parse(readFile(dir / "summary.json"));
  EXPECT_EQ(summary, [&] {
    Json printed = r.json["bot"];
    printed.erase("report");
    return printed;
  }());
  for (const char* key : {"timeToFirstUnlockSeconds", "cashPerGameHour", "cashEarned", "eggsLaid", "eggsSold",
                          "customersServed", "livingChickens", "locksUnlocked", "minCash"})
    EXPECT_TRUE(summary["figures"].contains(key)) << key;
  EXPECT_EQ(r.json["bot"]["report"], dir.string());
  // Every purchase is placed in time, and the spending per kind adds up to the cash spent.
  const Json& f = summary["figures"];
  int spentByKind = 0;
  for (const char* key : {"spentOnLocks", "spentOnAreas", "spentOnLevels", "spentOnSpeeds", "spentOnCapacity",
                          "spentOnRevivals"})
    spentByKind += f[key].get<int>();
  EXPECT_EQ(spentByKind, f["cashSpent"].get<int>());
  int bought = 0;
  for (const Json& p : summary["purchases"]) {
    EXPECT_GT(p["seconds"].get<double>(), 0) << p;
    EXPECT_LE(p["seconds"].get<double>(), 180) << p;
    if (p["kind"] == "lock") {
      EXPECT_EQ(p["name"], "NEW CHICKEN, EGG FARM") << p;
    }
    bought += p["price"].get<int>();
  }
  EXPECT_EQ(bought, f["cashSpent"].get<int>());  // nothing half paid in three minutes
  EXPECT_EQ(f["somethingLeftToBuy"], 1);
  EXPECT_LE(f["eggsSold"].get<int>() + f["eggsWasted"].get<int>(), f["eggsLaid"].get<int>());
  // Cash per game hour is what was earned, scaled to an hour.
  EXPECT_DOUBLE_EQ(summary["figures"]["cashPerGameHour"].get<double>(),
                   summary["figures"]["cashEarned"].get<double>() * 3600 / 180);
}

TEST(Runs, aBatchGivesMedianAndPercentilesOverSeedsAndEachRunMatchesItsSingleRun) {
  const auto dir = freshDir("batch");
  const BotRun batch =
      runSim(kFarm + "--seconds 120 --seed 20 --runs 3 --jobs 2 --report " + quote(dir.string()));
  ASSERT_EQ(batch.exitCode, 0) << batch.err;
  const Json& bot = batch.json["bot"];
  EXPECT_EQ(bot["seeds"], Json::parse("[20, 21, 22]"));
  const Json& served = bot["figures"]["customersServed"];
  for (const char* key : {"median", "p10", "p90"}) ASSERT_TRUE(served[key].is_number()) << key;
  EXPECT_LE(served["p10"].get<double>(), served["median"].get<double>());
  EXPECT_LE(served["median"].get<double>(), served["p90"].get<double>());
  EXPECT_EQ(served["runs"], 3);
  std::vector<double> each;
  for (const Json& run : bot["perRun"]) each.push_back(run["figures"]["customersServed"].get<double>());
  std::sort(each.begin(), each.end());
  EXPECT_DOUBLE_EQ(served["median"].get<double>(), each[1]);
  for (const char* file : {"summary.json", "timeline.csv", "cash.svg", "unlocks.svg", "spending.svg",
                           "cash.png", "unlocks.png", "spending.png"})
    EXPECT_TRUE(std::filesystem::exists(dir / file)) << file;
  EXPECT_EQ(bot["unlocks"][0]["name"], "NEW CHICKEN, EGG FARM");  // as its sign says

  const BotRun single =
      runSim(kFarm + "--seconds 120 --seed 21 --report " + quote((dir / "single").string()));
  ASSERT_EQ(single.exitCode, 0) << single.err;
  EXPECT_EQ(readFile(dir / "seed-21" / "summary.json"), readFile(dir / "single" / "summary.json"));
}

TEST(Runs, severalPersonasAreComparedInOneTableEachColumnFromItsOwnBatch) {
  const auto dir = freshDir("personas");
  const BotRun both = runSim(kFarm + "--seconds 90 --seed 3 --runs 1 --persona focused,casual --report " +
                             quote(dir.string()));
  ASSERT_EQ(both.exitCode, 0) << both.err;
  const std::string table = readFile(dir / "personas.csv");
  EXPECT_EQ(table.substr(0, table.find('\n')),
            "figure,focused_median,focused_p10,focused_p90,casual_median,casual_p10,casual_p90");
  // The row of a figure holds each persona's own batch: focused, then casual.
  const auto rowOf = [&](const std::string& figure) {
    const std::size_t at = table.find("\n" + figure + ",");
    return at == std::string::npos ? std::string() : table.substr(at + 1, table.find('\n', at + 1) - at - 1);
  };
  const Json& personas = both.json["bot"]["personas"];
  for (const char* persona : {"focused", "casual"})
    EXPECT_EQ(Json::parse(readFile(dir / persona / "summary.json"))["persona"], persona);
  std::ostringstream expected;
  expected << "errands";
  for (const char* persona : {"focused", "casual"}) {
    const Json& s = personas[persona]["figures"]["errands"];
    expected << "," << s["median"].get<double>() << "," << s["p10"].get<double>() << ","
             << s["p90"].get<double>();
  }
  EXPECT_EQ(rowOf("errands"), expected.str());
  // A casual player idles between errands, so the two columns differ.
  EXPECT_GT(personas["focused"]["figures"]["errands"]["median"].get<double>(),
            personas["casual"]["figures"]["errands"]["median"].get<double>());
}

TEST(Runs, aRunThatFailsFailsTheBatchAndItsErrorIsPassedOn) {
  const BotRun r =
      runSim("--scene " + quote(botContent() + "no_such_scene.json") + " --bot --seconds 5 --runs 2");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("the run with seed 1 failed"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("no_such_scene.json"), std::string::npos) << r.err;
}

struct LevelCase {
  std::string args;
  int exitCode;
  const char* says;  // in the error output; empty: played
};

// The hospital's manager with cash for a hire (500) or the restaurant (300): staff first, and
// saves for the next hire rather than buying the cheaper lock; with the first-aid room fully
// staffed it buys the restaurant, and then hires there.
TEST(Autopilot, theHospitalsAutopilotHiresStaffBeforeItBuysAnythingElse) {
  struct Case {
    const char* prefs;
    int hired;
    int locks;
    int spent;
  };
  const Case cases[] = {{"cash_900.json", 1, 0, 500}, {"first_aid_staffed_cash_900.json", 1, 1, 800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefs);
    const BotRun r =
        runSim("--level hospital --bot --fps 30 --seconds 60 --prefs " + quote(botContent() + c.prefs));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json f = figures(r);
    EXPECT_EQ(f["staffHired"].get<int>(), c.hired);
    EXPECT_EQ(f["locksUnlocked"].get<int>(), c.locks);
    EXPECT_EQ(f["cashSpent"].get<int>(), c.spent);
    EXPECT_EQ(f["upgradesBought"].get<int>(), 0) << "the capacity row (300) waits behind the hires";
  }
}

TEST(Strategies, aLevelWithAStrategyIsPlayedAndOneWithoutIsRefused) {
  const LevelCase cases[] = {
      {"--level eggfarm --seconds 20 --bot", 0, ""},
      {"--level fastfood --seconds 20 --bot --prefs " + quote(botContent() + "cash_900.json"), 0, ""},
      // No strategy of its own: it hands over to the farm, whose strategy finds its player.
      {"--level startup --seconds 20 --bot", 0, ""},
      {"--scene " + quote(botContent() + "locks_open.json") + " --seconds 20 --bot --prefs " +
           quote(botContent() + "cash_100.json"),
       0, ""},
      {"--level demo --seconds 20 --bot", 2, "\"demo\" has no autopilot strategy (levels with one: eggfarm)"},
  };
  for (const LevelCase& c : cases) {
    const BotRun r = runSim(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.err;
    if (c.exitCode != 0) {
      EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
      EXPECT_TRUE(r.out.empty()) << c.args;
      continue;
    }
    // Played, not merely let through: errands were run.
    EXPECT_GT(figures(r).value("errands", 0), 0) << c.args << "\n" << r.out;
  }
}

struct BadOptions {
  const char* args;
  const char* message;
};

TEST(Options, combinationsThatMakeNoSenseAreRefusedWithAClearMessage) {
  const BadOptions cases[] = {
      {"--level eggfarm --seconds 1 --bot --persona nobody",
       "no persona \"nobody\"; personas: casual, focused, adwatcher"},
      {"--level eggfarm --seconds 1 --report /tmp/x", "go with --bot"},
      {"--level eggfarm --seconds 1 --bot --runs 0", "--runs and --jobs must be 1 or more"},
      {"--level eggfarm --seconds 1 --bot --runs 2 --save /tmp/x.db", "leave --save out"},
      {"--level eggfarm --seconds 1 --bot --persona focused,nobody", "no persona \"nobody\""},
      {"--level eggfarm --seconds 1 --bot --persona focused,casual,focused", "named twice"},
      {"--level eggfarm --seconds 1 --bot --persona focused,casual --save /tmp/x.db", "leave --save out"},
      {"--level demo --seconds 1 --bot", "\"demo\" has no autopilot strategy"},
      {"--level demo --seconds 0.05 --bot", "\"demo\" has no autopilot strategy"},
  };
  const std::string script =
      "--level eggfarm --seconds 1 --bot --script " + quote(botContent() + "tap_script.json");
  for (const BadOptions& c : cases) {
    const BotRun r = runSim(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
  }
  const BotRun both = runSim(script);
  EXPECT_EQ(both.exitCode, 2);
  EXPECT_NE(both.err.find("--bot and --script both play"), std::string::npos) << both.err;
  // The run's length is given once, in seconds or in hours.
  EXPECT_NE(runSim("--level eggfarm --bot").exitCode, 0);
  EXPECT_NE(runSim("--level eggfarm --bot --seconds 60 --hours 1").exitCode, 0);
  const BotRun hours = runSim("--level eggfarm --bot --hours 0.01");
  ASSERT_EQ(hours.exitCode, 0) << hours.err;
  EXPECT_DOUBLE_EQ(hours.json["gameSeconds"].get<double>(), 36);
}

}  // namespace
}  // namespace tw::testing
