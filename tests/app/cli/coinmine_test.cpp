// The coin mine played by scripts through the thumbworks binary, into saves of their own.
// One run walks the room as a player would: it buys the manufacture, the first rack and three
// servers, installs them, collects what they mine and sells coins at the bank by typing the
// amount and pressing the button; a second run on the same save finds the balances. Another
// carries for ten minutes and watches the rack: its pile stops at 50 coins per installed server,
// a server runs 61 s, and a restart finds the balances the run ended with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "run_command.h"

namespace tw::testing {
namespace {

using Json = nlohmann::json;

const std::string kWatch =
    " --watch PlayerController.btcAmount --watch PlayerController.cashAmount"
    " --watch Mining/Rack1:ServerRack.activedCount --watch Mining/Rack1:ServerRack.coinCount";

Json simJson(const std::string& args) {
  CommandResult r = runThumbworks("sim --level coinmine --fps 30 " + args + kWatch);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  if (r.exitCode != 0) return nullptr;
  return Json::parse(r.out);
}

// What a run on `save` finds after its first frames.
Json firstLook(const std::filesystem::path& dir, const std::string& save) {
  std::ofstream(dir / "look.json") << R"([{"at": 0.1, "snapshot": "start"}])";
  const Json again =
      simJson("--seconds 0.2 --save " + save + " --script " + quote((dir / "look.json").string()));
  return again.is_object() ? again["snapshots"]["start"]["watch"] : Json();
}

TEST(CoinMineScript, serversAreBoughtAndInstalledCoinsAreMinedAndSoldAndASecondRunFindsTheBalances) {
  const auto dir = freshDir("coinmine");
  std::ofstream(dir / "prefs.json") << R"({"TotalCash": 300})";
  const Json script = Json::parse(R"([
    {"at": 0.5, "tap": true},
    {"at": 1, "walkTo": "Mining/Manufacture/Holder/UnlockTrigger"},
    {"at": 8, "walkTo": "Mining/Rack1/Holder/UnlockTrigger"},
    {"at": 14, "walkTo": "Mining/Manufacture/Machine/ServerTrigger"},
    {"at": 22, "snapshot": "bought"},
    {"at": 23, "walkTo": "Mining/Rack1/Machine/RackTrigger"},
    {"at": 30, "snapshot": "installed"},
    {"at": 60, "snapshot": "mined"},
    {"at": 61, "walkTo": "Exchange/Bank/CoinPanelTrigger"},
    {"at": 66, "snapshot": "atTheBank"},
    {"at": 66.2, "type": {"field": "HUD/BankPanel/Amount", "text": "0.0005"}},
    {"at": 66.5, "press": "HUD/BankPanel/SwapButton"},
    {"at": 67, "snapshot": "sold"}
  ])");
  std::ofstream(dir / "script.json") << script.dump();
  const std::string save = quote((dir / "save.db").string());
  const Json first =
      simJson("--seconds 68 --save " + save + " --prefs " + quote((dir / "prefs.json").string()) +
              " --script " + quote((dir / "script.json").string()));
  ASSERT_TRUE(first.is_object());
  const Json& s = first["snapshots"];
  const Json& bought = s["bought"];
  EXPECT_EQ(bought["prefs"]["Mining Manufacture"], 1);
  EXPECT_EQ(bought["prefs"]["Mining Rack1"], 1);
  // 300 - 100 for the manufacture - 50 for the rack - 3 servers at 20: the player carries three.
  EXPECT_EQ(bought["watch"]["PlayerController.cashAmount"], 90);

  const Json& installed = s["installed"]["watch"];
  EXPECT_EQ(installed["Mining/Rack1:ServerRack.activedCount"], 3);
  EXPECT_EQ(installed["PlayerController.cashAmount"], 90);

  const double mined = s["mined"]["watch"]["PlayerController.btcAmount"].get<double>();
  // One coin every 1.5 s for the 30 s or more the player stood there, 0.00005 each.
  EXPECT_GE(mined, 0.00005 * 20 - 1e-9);
  EXPECT_EQ(s["mined"]["prefs"]["TotalBtc"], std::llround(mined * 1e6)) << "saved as micro-coins at once";

  const double before = s["atTheBank"]["watch"]["PlayerController.btcAmount"].get<double>();
  const Json& sold = s["sold"];
  EXPECT_EQ(sold["watch"]["PlayerController.cashAmount"], 90 + 50);
  EXPECT_NEAR(sold["watch"]["PlayerController.btcAmount"].get<double>(), before - 0.0005, 1e-9);
  EXPECT_EQ(sold["prefs"]["TotalCash"], 140) << "the sale's cash is stored with the coins";

  const Json look = firstLook(dir, save);
  ASSERT_TRUE(look.is_object());
  EXPECT_EQ(look["PlayerController.btcAmount"], first["watch"]["PlayerController.btcAmount"]);
  EXPECT_EQ(look["PlayerController.cashAmount"], first["watch"]["PlayerController.cashAmount"]);
  EXPECT_EQ(look["Mining/Rack1:ServerRack.activedCount"], 3) << "the servers run again";
}

TEST(CoinMineScript, tenMinutesOfCarryingKeepTheCoinLimitTheServersLifeAndTheBalances) {
  const auto dir = freshDir("coinmine_carrier");
  std::ofstream(dir / "prefs.json") << R"({"TotalCash": 1000, "Mining Manufacture": 1, "Mining Rack1": 1})";
  // One server at a time: stand at the output just long enough to take one, then put it in the
  // rack and step off before any coin is taken.
  Json script = Json::array();
  script.push_back(Json{{"at", 0.5}, {"tap", true}});
  auto installOne = [&](double at) {
    script.push_back(Json{{"at", at}, {"teleport", "Mining/Manufacture/Machine/ServerTrigger"}});
    script.push_back(Json{{"at", at + 0.6}, {"teleport", Json::array({0, 0, 0})}});
    script.push_back(Json{{"at", at + 1.0}, {"teleport", "Mining/Rack1/Machine/RackTrigger"}});
    script.push_back(Json{{"at", at + 1.05}, {"teleport", Json::array({0, 0, 0})}});
  };
  installOne(2);   // on from 3 s to 64 s
  installOne(74);  // on from 75 s to 136 s, onto the coins the first one left
  for (int t = 5; t < 600; t += 5) script.push_back(Json{{"at", t}, {"snapshot", "t" + std::to_string(t)}});
  script.push_back(Json{{"at", 63.5}, {"snapshot", "beforeOff"}});
  script.push_back(Json{{"at", 64.5}, {"snapshot", "afterOff"}});
  script.push_back(Json{{"at", 150}, {"teleport", "Mining/Rack1/Machine/RackTrigger"}});
  script.push_back(Json{{"at", 160}, {"teleport", Json::array({0, 0, 0})}});
  // Steps run in the order of their times.
  std::stable_sort(script.begin(), script.end(), [](const Json& a, const Json& b) {
    return a["at"].get<double>() < b["at"].get<double>();
  });
  std::ofstream(dir / "script.json") << script.dump();
  const std::string save = quote((dir / "save.db").string());
  const Json run =
      simJson("--seconds 600 --save " + save + " --prefs " + quote((dir / "prefs.json").string()) +
              " --script " + quote((dir / "script.json").string()));
  ASSERT_TRUE(run.is_object());
  const Json& s = run["snapshots"];
  auto at = [&](const std::string& name, const char* field) {
    return s[name]["watch"][std::string("Mining/Rack1:ServerRack.") + field].get<int>();
  };
  int before = 0;
  int runningBefore = 0;
  for (int t = 5; t < 600; t += 5) {
    const std::string name = "t" + std::to_string(t);
    const int coins = at(name, "coinCount");
    const int running = at(name, "activedCount");
    // A coin added in the last five seconds came while a server ran, below that server's 50.
    if (coins > before) {
      EXPECT_LE(coins, 50 * std::max(running, runningBefore)) << "coins added beyond the limit by " << t;
    }
    before = coins;
    runningBefore = running;
  }
  EXPECT_EQ(at("beforeOff", "activedCount"), 1);
  EXPECT_EQ(at("afterOff", "activedCount"), 0) << "61 s after it was installed";
  // One coin every 1.5 s of the rack's own clock for the 61 s the server ran.
  EXPECT_GE(at("t70", "coinCount"), 40);
  EXPECT_LE(at("t70", "coinCount"), 41);
  EXPECT_EQ(at("t130", "coinCount"), 50) << "the second server mines only up to its 50";
  EXPECT_EQ(at("t145", "coinCount"), 50) << "coins stay after the server is off";
  EXPECT_EQ(at("t145", "activedCount"), 0);
  EXPECT_EQ(at("t165", "coinCount"), 0);
  EXPECT_NEAR(s["t165"]["watch"]["PlayerController.btcAmount"].get<double>(), 50 * 0.00005, 1e-9);
  EXPECT_EQ(run["watch"]["PlayerController.cashAmount"], 1000 - 2 * 20);

  const Json look = firstLook(dir, save);
  ASSERT_TRUE(look.is_object());
  EXPECT_EQ(look["PlayerController.btcAmount"], run["watch"]["PlayerController.btcAmount"]);
  EXPECT_EQ(look["PlayerController.cashAmount"], run["watch"]["PlayerController.cashAmount"]);
}

}  // namespace
}  // namespace tw::testing
