// The salon played by a script through the thumbworks binary, into a save of its own: after the
// tap the officers check customers in and each check-in pays 5 to 9; the player walks to the
// second desk's lock and pays for it; a second run on the same save finds the desk open and the
// cash kept.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "run_command.h"

namespace tw::testing {
namespace {

using Json = nlohmann::json;

constexpr double kSnapEvery = 0.05;  // a payment adds one unit every 0.05 s
constexpr double kEarnUntil = 30;

Json simJson(const std::string& args) {
  CommandResult r = runThumbworks("sim " + args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  if (r.exitCode != 0) return nullptr;
  return Json::parse(r.out);
}

std::string snapName(int i) {
  std::string digits = std::to_string(i);
  return "s" + std::string(5 - digits.size(), '0') + digits;
}

// Cash grows in payments of one unit every 0.05 s; a payment is over when nothing comes for
// 0.1 s. Returns the sum of each payment in order.
std::vector<int> payments(const std::vector<int>& cash) {
  std::vector<int> out;
  int current = 0, quiet = 0;
  for (std::size_t i = 1; i < cash.size(); ++i) {
    const int delta = cash[i] - cash[i - 1];
    if (delta > 0) {
      current += delta;
      quiet = 0;
    } else if (current > 0 && ++quiet >= 2) {
      out.push_back(current);
      current = 0;
    }
  }
  return out;
}

TEST(SalonScript, checkInsPayTheSecondDeskIsBoughtAndASecondRunFindsItOpenWithTheCash) {
  const auto dir = freshDir("salon");
  const auto prefs = dir / "prefs.json";
  std::ofstream(prefs) << R"({"TotalCash": 250})";
  Json script = Json::array({{{"at", 0.5}, {"tap", true}}});
  const int snaps = static_cast<int>(kEarnUntil / kSnapEvery);
  for (int i = 0; i <= snaps; ++i) script.push_back({{"at", 1 + i * kSnapEvery}, {"snapshot", snapName(i)}});
  script.push_back({{"at", kEarnUntil + 1.5}, {"walkTo", "TicketCounter/Desk2Lock/Holder/ObjectTrigger"}});
  script.push_back({{"at", kEarnUntil + 12}, {"snapshot", "paid"}});
  std::ofstream(dir / "script.json") << script.dump();
  const std::string save = quote((dir / "save.db").string());
  const std::string watch =
      " --watch PlayerController.cashAmount --watch TicketCounter/Desk2Lock:ObjectLock.unlockPrice"
      " --watch TicketCounter:Block.starCount";

  const Json first =
      simJson("--level salon --seconds " + std::to_string(kEarnUntil + 13) + " --save " + save + " --prefs " +
              quote(prefs.string()) + " --script " + quote((dir / "script.json").string()) + watch);
  ASSERT_TRUE(first.is_object());
  const Json& s = first["snapshots"];
  std::vector<int> cash;
  for (int i = 0; i <= snaps; ++i)
    cash.push_back(s[snapName(i)]["watch"]["PlayerController.cashAmount"].get<int>());
  EXPECT_EQ(cash.front(), 250);
  // Two officers, a check-in every few seconds each: payments of 5 to 9, or two of them at once
  // now and then.
  const std::vector<int> paid = payments(cash);
  ASSERT_GE(paid.size(), 8u) << "cash after " << kEarnUntil << " s: " << cash.back();
  int single = 0;
  for (int p : paid) {
    const int k = (p + 8) / 9;  // the fewest payments of at most 9 that make p
    EXPECT_GE(p, 5 * k) << p;
    if (p <= 9) ++single;
  }
  EXPECT_GE(single * 10, static_cast<int>(paid.size()) * 7);
  EXPECT_GT(cash.back(), cash.front());

  const Json& bought = s["paid"];
  EXPECT_EQ(bought["prefs"]["TicketCounter_Desk2Lock"], 1);
  EXPECT_EQ(bought["watch"]["TicketCounter/Desk2Lock:ObjectLock.unlockPrice"], 0);
  EXPECT_EQ(bought["watch"]["TicketCounter:Block.starCount"], 2) << "the second desk's star";
  const int kept = first["prefs"]["TotalCash"].get<int>();
  // The desk's 200 was taken out of what the counter had earned, and nothing else was.
  EXPECT_LT(kept, cash.back());
  EXPECT_GE(kept + 200, cash.back());

  std::ofstream(dir / "look.json") << R"([{"at": 0.05, "snapshot": "start"}])";
  const Json second = simJson("--level salon --seconds 0.2 --save " + save + " --script " +
                              quote((dir / "look.json").string()) + watch);
  ASSERT_TRUE(second.is_object());
  const Json& start = second["snapshots"]["start"];
  EXPECT_EQ(start["prefs"]["TicketCounter_Desk2Lock"], 1);
  EXPECT_EQ(start["watch"]["PlayerController.cashAmount"], kept);
  EXPECT_EQ(start["watch"]["TicketCounter:Block.starCount"], 2);
}

}  // namespace
}  // namespace tw::testing
