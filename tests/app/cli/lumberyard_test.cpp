// The lumber yard played by a script through the thumbworks binary, into a save of its own: the
// player pays for a plot, which grows; the lumberjack fells it and the free ones and stores their
// logs ("TotalObj" counts them, never more than the store's 15 at its first level, the rest
// binned); the player takes logs out and sells them at the day's price. A second run on the same
// save finds the plots and the store as the first left them.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "run_command.h"

namespace tw::testing {
namespace {

using Json = nlohmann::json;

constexpr int kLookEvery = 5;
constexpr int kWorkUntil = 400;  // the lumberjack has felled all three trees by then
const char* const kStore = "Lumberyard/Store:StoreHouse.logCount";
const char* const kPlot3Logs = "Lumberyard/Plots/Plot3:Tree.treeLogRemain";
const char* const kPlot3Standing = "Lumberyard/Plots/Plot3:Tree.isAvailable";
const char* const kCash = "PlayerController.cashAmount";
const char* const kCarried = "Lumberyard/Jacks/LumberJack1:LumberJack.carryType";

Json simJson(const std::string& args) {
  CommandResult r = runThumbworks("sim " + args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  if (r.exitCode != 0) return nullptr;
  return Json::parse(r.out);
}

std::string lookName(int at) { return "t" + std::to_string(at); }

std::string watches() {
  std::string out;
  for (const char* w : {kStore, kPlot3Logs, kPlot3Standing, kCash, kCarried}) out += " --watch " + quote(w);
  return out;
}

TEST(LumberyardScript, aBoughtPlotIsFelledItsLogsStoredTakenOutAndSoldAndASecondRunFindsThem) {
  const auto dir = freshDir("lumberyard");
  std::ofstream(dir / "prefs.json") << R"({"TotalCash": 20})";
  Json script = Json::array({{{"at", 0.5}, {"tap", true}},
                             {{"at", 1}, {"walkTo", "Lumberyard/Plots/Plot3/Sign/TreeTrigger"}},
                             {{"at", 4}, {"snapshot", "paid"}}});
  for (int at = kLookEvery; at <= kWorkUntil; at += kLookEvery)
    script.push_back({{"at", at + 0.5}, {"snapshot", lookName(at)}});
  script.push_back({{"at", kWorkUntil + 1}, {"walkTo", "Lumberyard/StoreTrigger"}});
  script.push_back({{"at", kWorkUntil + 10}, {"snapshot", "takenOut"}});
  script.push_back({{"at", kWorkUntil + 11}, {"walkTo", "Lumberyard/Exchange/ExchangeTrigger"}});
  script.push_back({{"at", kWorkUntil + 22}, {"snapshot", "sold"}});
  std::ofstream(dir / "script.json") << script.dump();
  const std::string save = quote((dir / "save.db").string());

  const Json first = simJson("--level lumberyard --fps 30 --seconds " + std::to_string(kWorkUntil + 23) +
                             " --save " + save + " --prefs " + quote((dir / "prefs.json").string()) +
                             " --script " + quote((dir / "script.json").string()) + watches());
  ASSERT_TRUE(first.is_object());
  const Json& s = first["snapshots"];

  const Json& paid = s["paid"];
  EXPECT_EQ(paid["prefs"]["Lumberyard Plot3"], 1) << "the plot is paid and planted";
  EXPECT_EQ(paid["watch"][kCash], 15) << "at level 1 a plot costs 5";

  bool felled = false;
  int stored = 0;
  for (int at = kLookEvery; at <= kWorkUntil; at += kLookEvery) {
    const Json& look = s[lookName(at)];
    const int count = look["watch"][kStore].get<int>();
    EXPECT_LE(count, 15) << "at " << at << " s the store holds more than its capacity";
    EXPECT_EQ(look["prefs"].value("TotalObj", 0), count) << "at " << at << " s";
    EXPECT_GE(count, stored) << "nothing takes logs out before " << kWorkUntil << " s";
    stored = count;
    felled = felled || look["watch"][kPlot3Logs].get<int>() > 0;
  }
  EXPECT_TRUE(felled) << "the lumberjack fells the bought tree (the player never stands at it)";
  // Three trees of 8 logs: the store fills and the lumberjack bins the rest.
  EXPECT_EQ(stored, 15);

  const Json& takenOut = s["takenOut"];
  EXPECT_EQ(takenOut["watch"][kStore], 12) << "3 logs at capacity level 1";
  EXPECT_EQ(takenOut["prefs"]["TotalObj"], 12);

  const Json& sold = s["sold"];
  const int price = sold["prefs"]["PriceToday_1"].get<int>();
  EXPECT_GE(price, 1);
  EXPECT_EQ(sold["watch"][kCash].get<int>(), takenOut["watch"][kCash].get<int>() + 3 * price);
  const Json& end = first["prefs"];
  EXPECT_EQ(end["TotalCash"], sold["watch"][kCash]) << "the sale is saved";

  std::ofstream(dir / "look.json") << R"([{"at": 0.05, "snapshot": "start"}])";
  const Json second = simJson("--level lumberyard --seconds 0.2 --save " + save + " --script " +
                              quote((dir / "look.json").string()) + watches());
  ASSERT_TRUE(second.is_object());
  const Json& start = second["snapshots"]["start"];
  // The lumberjack may have unloaded logs into the room the player made since.
  const int kept = end["Lumberyard Store_logCount"].get<int>();
  EXPECT_GE(kept, 12);
  EXPECT_EQ(start["watch"][kStore], kept);
  EXPECT_EQ(start["prefs"]["TotalObj"], kept);
  EXPECT_EQ(start["watch"][kCash], end["TotalCash"]);
  // A plot emptied is for sale again; one with logs left stands again: either way as saved.
  const bool planted = end.value("Lumberyard Plot3", 0) == 1;
  EXPECT_EQ(start["watch"][kPlot3Standing], planted);
  EXPECT_EQ(start["prefs"]["Lumberyard Plot1_freestatus"], 1) << "a free plot is free once";
}

}  // namespace
}  // namespace tw::testing
