// A player locked out of the salon, through the thumbworks binary: with both hair rooms open the
// player pays the last of the cash into the second desk's lock while the basin's customer waits
// and the lobby is too full for the desk to check anyone in. The customer gets up unpaid 90 s
// after lying down, the lobby's next one takes the basin, the desk checks customers in again and
// its pay lets the player open the basin's spot. And the checker refuses a negative patience.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "run_command.h"
#include "trace_reader.h"

namespace tw::testing {
namespace {

constexpr const char* kCash = "PlayerController.cashAmount";
constexpr const char* kBasinPerson = "HairWash/Room/Basin1/People/Person";
constexpr double kPatience = 90;
constexpr double kEnd = 240;

TEST(SalonPatienceScript, aPlayerWhoSpentTheLastCashWhileTheBasinWaitsEarnsAgainAndOpensTheSpot) {
  const auto dir = freshDir("salon_patience");
  std::ofstream(dir / "prefs.json") << R"({"TotalCash": 0, "HairWash": 1, "HairCut": 1})";
  // Seed 1: eight check-ins by 22 s fill the lobby, the first customer lies on the basin at
  // about 16 s; the lock takes all the cash, and the player then stands by the empty chair.
  std::ofstream(dir / "script.json") << R"([
    {"at": 0.5, "tap": true},
    {"at": 25, "walkTo": "TicketCounter/Desk2Lock/Holder/ObjectTrigger"},
    {"at": 35, "walkTo": "HairCut/Room/Chair1/HairTrigger"},
    {"at": 60, "snapshot": "lockedOut"},
    {"at": 225, "snapshot": "beforeSpot"},
    {"at": 225, "walkTo": "HairWash/Room/Basin1/HairTrigger"},
    {"at": 240, "snapshot": "end"}])";
  const auto trace = dir / "trace.jsonl";
  CommandResult r = runThumbworks("sim --level salon --seconds " + std::to_string(kEnd + 0.5) + " --prefs " +
                                  quote((dir / "prefs.json").string()) + " --script " +
                                  quote((dir / "script.json").string()) + " --trace " +
                                  quote(trace.string()) + " --watch " + kCash);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json snaps = nlohmann::json::parse(r.out)["snapshots"];
  auto cash = [&](const char* snap) { return snaps[snap]["watch"][kCash].get<int>(); };
  ASSERT_EQ(cash("lockedOut"), 0) << "the lock took the last of the cash";

  const std::vector<TraceEvent> events = readTrace(trace);
  const std::vector<double> onBasin = timesOf(events, "show", kBasinPerson);
  const std::vector<double> offBasin = timesOf(events, "hide", kBasinPerson);
  ASSERT_GE(onBasin.size(), 2u);
  ASSERT_GE(offBasin.size(), 1u);
  EXPECT_NEAR(offBasin[0] - onBasin[0], kPatience, 0.1) << "the first customer leaves after the patience";
  EXPECT_GT(onBasin[1], offBasin[0]) << "and the lobby's next one takes the basin";
  const std::vector<double> washes = timesOf(events, "copy", "HairWash/Room/WashStation#1");
  EXPECT_TRUE(washes.empty() || washes[0] > offBasin[0]) << "nobody was washed";

  // The one who leaves is made at the basin as it gets up, and keeps the hair it came with.
  std::string leaver;
  for (const TraceEvent& e : events)
    if (e.kind == "copy" && e.time == offBasin[0] && e.of.rfind("SpawnManager/Customer", 0) == 0)
      leaver = e.path;
  ASSERT_FALSE(leaver.empty());
  for (const TraceEvent& e : events)
    EXPECT_FALSE(e.kind == "show" && e.path.rfind(leaver + "/Hair/", 0) == 0) << e.path;

  // Check-ins end when their officer stops typing: none while the lobby is full, again later.
  std::vector<double> checkIns;
  for (const TraceEvent& e : events)
    if (e.kind == "animParameter" && e.name == "Work" && e.value == false) checkIns.push_back(e.time);
  EXPECT_TRUE(
      std::none_of(checkIns.begin(), checkIns.end(), [&](double t) { return t > 30 && t < offBasin[0]; }));
  EXPECT_TRUE(std::any_of(checkIns.begin(), checkIns.end(), [&](double t) { return t > offBasin[0]; }));
  EXPECT_GE(cash("beforeSpot"), 5) << "enough for the first shampoo";
  EXPECT_FALSE(timesOf(events, "show", "HUD/ShampooShop").empty()) << "the basin's spot opens";
}

TEST(SalonPatienceCheck, aNegativePatienceIsReportedWithItsFileObjectAndField) {
  const auto dir = freshDir("patience_check");
  std::ofstream(dir / "impatient.json")
      << R"({"objects": [{"name": "Basin1", "components": [{"type": "Bed", "bedType": "HairWash", "patience": -5}]}]})";
  CommandResult bad = runThumbworks("check " + quote((dir / "impatient.json").string()));
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("impatient.json: Basin1: Bed: Bed.patience must not be negative"), std::string::npos)
      << bad.err;
}

}  // namespace
}  // namespace tw::testing
