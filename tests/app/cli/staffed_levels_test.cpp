// The staffed levels played by a script through the thumbworks binary: after the tap the player
// only hires (it stands on the area's staff spot and presses the hiring row's buy button) and
// earns nothing itself, so every unit of cash after the hire comes from the staff's work; and
// with three workers hired an area earns more in ten minutes than with one.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "run_command.h"

namespace tw::testing {
namespace {

using Json = nlohmann::json;

constexpr int kStartCash = 600;
constexpr int kFirstHire = 500;
constexpr double kHireAt = 6;
constexpr double kPlayFor = 600;

struct StaffedLevel {
  const char* level;
  const char* area;          // the area whose staff is hired
  const char* staffSpot;     // its "UIUpgradeTrigger"
  const char* secondWorker;  // the object shown by the hire
  const char* opened;        // prefs of an earlier session: areas already bought
};

const StaffedLevel kLevels[] = {
    {"hospital", "FirstAid", "FirstAid/UpgradeSpot/UIUpgradeTrigger", "FirstAid/Worker2",
     R"("Restaurant": 1)"},
    {"fastfood", "FastFood", "FastFood/UpgradeSpot/UIUpgradeTrigger", "FastFood/Worker2", ""},
};

class StaffedLevelScript : public ::testing::TestWithParam<StaffedLevel> {
 protected:
  Json sim(const std::string& name, const std::string& prefs, const Json& script, const std::string& watch) {
    const auto dir = freshDir(std::string("staffed_") + GetParam().level + "_" + name);
    std::ofstream(dir / "prefs.json") << prefs;
    std::ofstream(dir / "script.json") << script.dump();
    CommandResult r =
        runThumbworks("sim --level " + std::string(GetParam().level) + " --seconds " +
                      std::to_string(kPlayFor) + " --fps 30 --prefs " + quote((dir / "prefs.json").string()) +
                      " --script " + quote((dir / "script.json").string()) + watch);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.exitCode == 0 ? Json::parse(r.out) : Json();
  }
  std::string prefsWith(const std::string& more) const {
    std::string opened = GetParam().opened;
    std::string all = opened;
    if (!more.empty()) all += (all.empty() ? "" : ", ") + more;
    return "{" + all + "}";
  }
};

INSTANTIATE_TEST_SUITE_P(Levels, StaffedLevelScript, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.level); });

TEST_P(StaffedLevelScript, afterTheTapThePlayerOnlyHiresAndTheStaffAloneEarn) {
  const StaffedLevel& l = GetParam();
  Json script = Json::array({{{"at", 0.5}, {"tap", true}},
                             {{"at", 1}, {"walkTo", l.staffSpot}},
                             {{"at", kHireAt}, {"press", "HUD/UpgradePanel/Staff/BuyButton"}},
                             {{"at", kHireAt + 0.5}, {"snapshot", "hired"}},
                             {{"at", kHireAt + 1}, {"press", "HUD/UpgradePanel/CloseButton"}}});
  for (int minute = 1; minute <= 9; ++minute)
    script.push_back({{"at", minute * 60}, {"snapshot", "m" + std::to_string(minute)}});
  const std::string watch =
      std::string(" --watch PlayerController.cashAmount --watch ") + l.secondWorker + ":active";
  const Json out = sim("hire", prefsWith("\"TotalCash\": " + std::to_string(kStartCash)), script, watch);
  ASSERT_TRUE(out.is_object());

  const Json& hired = out["snapshots"]["hired"];
  EXPECT_EQ(hired["prefs"][std::string(l.area) + "_workers"], 2) << "one worker from the start, one hired";
  EXPECT_EQ(hired["watch"][std::string(l.secondWorker) + ":active"], true);
  const int afterHire = hired["watch"]["PlayerController.cashAmount"].get<int>();
  EXPECT_LE(afterHire, kStartCash - kFirstHire + 20) << "the hire was paid for";

  int last = afterHire;
  for (int minute = 1; minute <= 9; ++minute) {
    const int cash =
        out["snapshots"]["m" + std::to_string(minute)]["watch"]["PlayerController.cashAmount"].get<int>();
    EXPECT_GE(cash, last) << "minute " << minute << ": nothing else was bought";
    last = cash;
  }
  const int atEnd = out["watch"]["PlayerController.cashAmount"].get<int>();
  EXPECT_GT(atEnd, afterHire + 100) << "ten minutes of staff work";
}

TEST_P(StaffedLevelScript, threeWorkersEarnMoreInTenMinutesThanOne) {
  const StaffedLevel& l = GetParam();
  const Json tap = Json::array({{{"at", 0.5}, {"tap", true}}});
  const std::string watch = " --watch PlayerController.cashAmount";
  const Json one = sim("one", prefsWith(""), tap, watch);
  const Json three = sim("three", prefsWith("\"" + std::string(l.area) + "_workers\": 3"), tap, watch);
  ASSERT_TRUE(one.is_object() && three.is_object());
  const int byOne = one["watch"]["PlayerController.cashAmount"].get<int>();
  const int byThree = three["watch"]["PlayerController.cashAmount"].get<int>();
  EXPECT_GT(byOne, 50);
  EXPECT_GT(byThree * 10, byOne * 13) << "one worker earned " << byOne << ", three " << byThree;
}

}  // namespace
}  // namespace tw::testing
