// The pacing figures of a report: gaps between purchases, the longest stretch with nothing bought,
// spending per kind and the cash earned hour by hour.
#include "autopilot/report_pacing.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

PurchaseMark bought(double seconds, const char* kind, int price = 10) { return {seconds, kind, "x", price}; }

RunRecord runOf(double seconds, std::vector<PurchaseMark> purchases) {
  RunRecord run;
  run.gameSeconds = seconds;
  run.purchases = std::move(purchases);
  return run;
}

TEST(PurchaseGaps, countFromTheStartAndOnlyThePurchasesAsked) {
  // Out of order on purpose: gaps follow the time, not the list.
  const std::vector<PurchaseMark> p{bought(300, "lock"), bought(100, "speed"), bought(120, "area"),
                                    bought(900, "capacity"), bought(1000, "lock")};
  EXPECT_EQ(purchaseGaps(p, changesTheFarm), (std::vector<double>{120, 180, 700}));
  EXPECT_EQ(purchaseGaps(p, [](const std::string&) { return true; }),
            (std::vector<double>{100, 20, 180, 600, 100}));
  EXPECT_TRUE(purchaseGaps({}, changesTheFarm).empty());
}

struct IdleCase {
  const char* what;
  std::vector<PurchaseMark> purchases;
  double runSeconds;
  double from;
  double seconds;
};

TEST(LongestIdle, isTheLongestStretchWithoutAPurchaseTheOpenEndIncluded) {
  const IdleCase cases[] = {
      {"nothing bought: the whole run", {}, 600, 0, 600},
      {"before the first purchase", {bought(400, "level"), bought(500, "lock")}, 600, 0, 400},
      {"between two purchases",
       {bought(10, "lock"), bought(500, "lock"), bought(590, "speed")},
       600,
       10,
       490},
      {"after the last one, to the end", {bought(10, "lock"), bought(50, "speed")}, 600, 50, 550},
  };
  for (const IdleCase& c : cases) {
    const IdleStretch idle = longestIdle(c.purchases, c.runSeconds);
    EXPECT_DOUBLE_EQ(idle.from, c.from) << c.what;
    EXPECT_DOUBLE_EQ(idle.seconds, c.seconds) << c.what;
  }
}

TEST(CashPerHour, isWhatEachWholeHourEarnedNotTheRunsAverage) {
  std::vector<MinuteRow> rows(181);
  for (int m = 0; m <= 180; ++m) {
    rows[m].minute = m;
    rows[m].cashEarned = m <= 60 ? m : m <= 120 ? 60 + (m - 60) * 10 : 660 + (m - 120) * 100;
  }
  EXPECT_EQ(cashEarnedPerHour(rows), (std::vector<int>{60, 600, 6000}));
  rows.resize(150);  // a half hour left over is no hour
  EXPECT_EQ(cashEarnedPerHour(rows), (std::vector<int>{60, 600}));
  EXPECT_TRUE(cashEarnedPerHour(std::vector<MinuteRow>(60)).empty());
}

TEST(PacingFigures, sumSpendingPerKindAndMeasureTheWaitsBetweenUnlocks) {
  RunRecord run =
      runOf(3600, {bought(300, "lock"), bought(400, "speed"), bought(900, "area"), bought(1500, "lock")});
  run.spentByKind = {{"lock", 130}, {"area", 600}, {"capacity", 20}};
  Json f = pacingFigures(run);
  EXPECT_EQ(f["spentOnLocks"], 130);
  EXPECT_EQ(f["spentOnAreas"], 600);
  EXPECT_EQ(f["spentOnCapacity"], 20);
  EXPECT_EQ(f["spentOnLevels"], 0);  // every kind has its figure, bought or not
  EXPECT_EQ(f["spentOnSpeeds"], 0);
  EXPECT_EQ(f["spentOnRevivals"], 0);
  // Unlock gaps 300, 600, 600; then 2100 s with no unlock up to the end of the run.
  EXPECT_DOUBLE_EQ(f["unlockGapMedianSeconds"].get<double>(), 600);
  EXPECT_DOUBLE_EQ(f["unlockGapLongestSeconds"].get<double>(), 2100);
  EXPECT_DOUBLE_EQ(f["longestIdleSeconds"].get<double>(), 2100);
  EXPECT_DOUBLE_EQ(f["longestIdleFromSeconds"].get<double>(), 1500);
  EXPECT_EQ(f["somethingLeftToBuy"], 1);
  EXPECT_TRUE(f["nothingLeftToBuySeconds"].is_null());

  run.nothingLeftSince = 1600;
  f = pacingFigures(run);
  EXPECT_EQ(f["somethingLeftToBuy"], 0);
  EXPECT_DOUBLE_EQ(f["nothingLeftToBuySeconds"].get<double>(), 1600);

  const Json none = pacingFigures(runOf(600, {}));
  EXPECT_TRUE(none["unlockGapMedianSeconds"].is_null());
  EXPECT_DOUBLE_EQ(none["unlockGapLongestSeconds"].get<double>(), 600);
}

}  // namespace
}  // namespace tw
