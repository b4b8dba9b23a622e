// The salon's hair rooms played by a script through the thumbworks binary, with both rooms open:
// the player waits on the basin's spot until its customer lies down and the shampoo shop opens,
// buys the first shampoo and holds the wash; walks to the chair the washed customer goes to,
// picks the second style, holds the cut (let go once and pressed again); the customer leaves
// wearing that style. A second customer on the same basin gets a fresh wash station and the
// chosen shampoo. Every purchase takes its price at the click, and the cash at the end is the
// start plus what the desks and the two rooms paid, less the shops' prices.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "run_command.h"
#include "trace_reader.h"

namespace tw::testing {
namespace {

using Json = nlohmann::json;

constexpr int kStartCash = 100;
constexpr const char* kCash = "PlayerController.cashAmount";
constexpr const char* kBubble = "HairWash/Room/WashStation#2/Bubbles/Bubble24:MeshRenderer.material";
// The run's end: the second wash is paid well before it.
constexpr double kEnd = 88;
// A payment of 9 units is over within 0.6 s at 60 frames a second.
constexpr double kPaymentSpan = 0.7;

TEST(SalonHairScript,
     washAndCutByTheHeldControlsPayAndTheCustomerLeavesWithTheStyleThenTheBasinServesTheNext) {
  const auto dir = freshDir("salon_hair");
  std::ofstream(dir / "prefs.json") << R"({"TotalCash": 100, "HairWash": 1, "HairCut": 1})";
  // Step times leave room on both sides: the customer lies on the basin at about 16 s and on
  // the chair at about 43 s, the second on the basin at about 37 s (seed 1).
  std::ofstream(dir / "script.json") << R"([
    {"at": 0.5, "tap": true},
    {"at": 1, "walkTo": "HairWash/Room/Basin1/HairTrigger"},
    {"at": 24, "snapshot": "beforeWash1"},
    {"at": 24, "press": "HUD/ShampooShop/BuyButton"},
    {"at": 24, "snapshot": "afterWash1"},
    {"at": 24.5, "hold": {"button": "HairWash/Room/WashStation#1/Control", "seconds": 2}},
    {"at": 29, "walkTo": "HairCut/Room/Chair1/HairTrigger"},
    {"at": 55, "press": "HUD/HairShop/Item1"},
    {"at": 55.5, "snapshot": "beforeCut"},
    {"at": 55.5, "press": "HUD/HairShop/BuyButton"},
    {"at": 55.5, "snapshot": "afterCut"},
    {"at": 56, "hold": {"button": "HairCut/Room/CutStation#1/Control", "seconds": 0.4}},
    {"at": 56.8, "hold": {"button": "HairCut/Room/CutStation#1/Control", "seconds": 2}},
    {"at": 61, "walkTo": "HairWash/Room/Basin1/HairTrigger"},
    {"at": 80, "press": "HUD/ShampooShop/Item1"},
    {"at": 80.5, "snapshot": "beforeWash2"},
    {"at": 80.5, "press": "HUD/ShampooShop/BuyButton"},
    {"at": 80.5, "snapshot": "afterWash2"},
    {"at": 81, "hold": {"button": "HairWash/Room/WashStation#2/Control", "seconds": 2}},
    {"at": 88, "snapshot": "end"}])";
  const auto trace = dir / "trace.jsonl";
  CommandResult r = runThumbworks("sim --level salon --seconds " + std::to_string(kEnd + 0.5) + " --prefs " +
                                  quote((dir / "prefs.json").string()) + " --script " +
                                  quote((dir / "script.json").string()) + " --trace " +
                                  quote(trace.string()) + " --watch " + kCash + " --watch " + kBubble);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json snaps = Json::parse(r.out)["snapshots"];
  auto cash = [&](const char* snap) { return snaps[snap]["watch"][kCash].get<int>(); };

  // Each purchase takes its price at the click: 5 for the first shampoo, 10 for the second style
  // and for the second shampoo.
  EXPECT_EQ(cash("beforeWash1") - cash("afterWash1"), 5);
  EXPECT_EQ(cash("beforeCut") - cash("afterCut"), 10);
  EXPECT_EQ(cash("beforeWash2") - cash("afterWash2"), 10);
  EXPECT_EQ(snaps["beforeWash2"]["watch"][kBubble], "Bubble")
      << "the fresh station's bubbles before the choice";
  EXPECT_EQ(snaps["afterWash2"]["watch"][kBubble], "ShampooBlue") << "and in the bought shampoo's colour";

  const std::vector<TraceEvent> events = readTrace(trace);
  const std::vector<double> onBasin = timesOf(events, "show", "HairWash/Room/Basin1/People/Person");
  const std::vector<double> offBasin = timesOf(events, "hide", "HairWash/Room/Basin1/People/Person");
  const std::vector<double> onChair = timesOf(events, "show", "HairCut/Room/Chair1/People/Person");
  const std::vector<double> offChair = timesOf(events, "hide", "HairCut/Room/Chair1/People/Person");
  ASSERT_EQ(onBasin.size(), 2u) << "two customers on the one basin";
  ASSERT_EQ(offBasin.size(), 2u) << "both served";
  ASSERT_EQ(onChair.size(), 1u);
  ASSERT_EQ(offChair.size(), 1u);
  EXPECT_LT(offBasin[0], onChair[0]) << "washed, then on the chair";
  EXPECT_EQ(timesOf(events, "copy", "HairWash/Room/WashStation#1").size(), 1u);
  EXPECT_EQ(timesOf(events, "copy", "HairWash/Room/WashStation#2").size(), 1u)
      << "a fresh station for the next";
  EXPECT_EQ(timesOf(events, "copy", "HairCut/Room/CutStation#1").size(), 1u);
  // Each close gives the level back: the station copy goes and the main camera returns.
  EXPECT_EQ(timesOf(events, "destroy", "HairWash/Room/WashStation#1"), std::vector<double>{offBasin[0]});
  EXPECT_EQ(timesOf(events, "destroy", "HairCut/Room/CutStation#1"), std::vector<double>{offChair[0]});
  EXPECT_EQ(timesOf(events, "destroy", "HairWash/Room/WashStation#2"), std::vector<double>{offBasin[1]});

  // The customer the chair sends out is made as the cut closes and shows the bought style (the
  // second, "Tall") and no other.
  std::string leaver;
  for (const TraceEvent& e : events)
    if (e.kind == "copy" && e.time == offChair[0] && e.of == "SpawnManager/Customer1") leaver = e.path;
  ASSERT_FALSE(leaver.empty());
  std::vector<std::string> shownStyles;
  for (const TraceEvent& e : events)
    if (e.kind == "show" && e.path.rfind(leaver + "/Hair/", 0) == 0) shownStyles.push_back(e.path);
  EXPECT_EQ(shownStyles, std::vector<std::string>{leaver + "/Hair/Tall"});

  // The cash: the start, plus 5 to 9 for every check-in and 8 to 15 for every wash and cut, less
  // the 25 the shops took. A check-in ends when its officer stops typing.
  int checkIns = 0, checkInsPaid = 0;
  for (const TraceEvent& e : events) {
    if (e.kind != "animParameter" || e.name != "Work" || e.value != false || e.time > kEnd) continue;
    ++checkIns;
    if (e.time <= kEnd - kPaymentSpan) ++checkInsPaid;
  }
  const int services = 3;
  const int gained = cash("end") - kStartCash + 25;
  EXPECT_GE(gained, 5 * checkInsPaid + 8 * services) << checkIns << " check-ins";
  EXPECT_LE(gained, 9 * checkIns + 15 * services) << checkIns << " check-ins";
  EXPECT_GT(checkIns, 3);
}

}  // namespace
}  // namespace tw::testing
