// The arithmetic and charts of the autopilot's reports.
#include "autopilot/report_stats.h"

#include <gtest/gtest.h>

#include "autopilot/report_svg.h"

namespace tw {
namespace {

// Checks the report figures against small hand-worked inputs: percentile and spreadOf on short
// lists, roundTicks on axis ranges, and toSvg on one bar chart and one line chart. The spread
// expectations follow from the same interpolation that the percentile table pins down. The tests
// share no state and write no files, so their order does not matter.
struct PercentileCase {
  std::vector<double> values;
  double q;
  double expected;
};

TEST(Percentile, interpolatesBetweenTheNearestRanksOfTheSortedValues) {
  // The expected values put the rank at q times (count - 1) in sorted order: {10, 20} at 0.1 has
  // rank 0.1, so 10 + 0.1 * 10 = 11.
  const PercentileCase cases[] = {
      {{4, 1, 3, 2}, 0.5, 2.5},  // unsorted input, even count: between the middle two
      {{5, 1, 3}, 0.5, 3},       // odd count: the middle one
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0.1, 2},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0.9, 10},
      {{10, 20}, 0.1, 11},
      {{7}, 0.9, 7},  // one value is every percentile
      {{1, 2, 3}, 0, 1},
      {{1, 2, 3}, 1, 3},
      {{1, 2, 3}, 1.5, 3},  // out of range is clamped
  };
  for (const PercentileCase& c : cases) {
    const auto p = percentile(c.values, c.q);
    ASSERT_TRUE(p.has_value());
    EXPECT_DOUBLE_EQ(*p, c.expected) << "q " << c.q << " of " << c.values.size() << " values";
  }
  // An empty list has no percentile; it must not read as 0.
  EXPECT_FALSE(percentile({}, 0.5).has_value());
}

TEST(Spread, leavesOutRunsWithoutTheFigureAndCountsTheOthers) {
  const Spread s = spreadOf({3.0, std::nullopt, 1.0, 2.0, std::nullopt});
  EXPECT_EQ(s.runs, 3);
  EXPECT_DOUBLE_EQ(*s.median, 2.0);
  // Three values remain, 1, 2 and 3: rank 0.1 * 2 = 0.2 gives 1.2, and rank 1.8 gives 2.8.
  EXPECT_DOUBLE_EQ(*s.p10, 1.2);
  EXPECT_DOUBLE_EQ(*s.p90, 2.8);
  const Spread none = spreadOf({std::nullopt, std::nullopt});
  EXPECT_EQ(none.runs, 0);
  EXPECT_FALSE(none.median || none.p10 || none.p90);
}

TEST(Chart, axisTicksAreRoundStepsThatCoverTheData) {
  const struct {
    double high;
    // A high of 0 leaves no range to divide, yet must still give a usable step.
    double step;
  } cases[] = {{1000, 200}, {37, 10}, {0.7, 0.2}, {12, 2}, {0, 0.2}};
  for (const auto& c : cases) {
    const std::vector<double> ticks = roundTicks(0, c.high, 6);
    ASSERT_GE(ticks.size(), 2u) << c.high;
    EXPECT_DOUBLE_EQ(ticks.front(), 0) << c.high;
    EXPECT_GE(ticks.back(), c.high) << c.high;
    EXPECT_NEAR(ticks[1] - ticks[0], c.step, 1e-12) << c.high;
  }
  // Negative data reach below zero on round steps too.
  EXPECT_DOUBLE_EQ(roundTicks(-30, 100, 5).front(), -50);
}

TEST(Chart, namesAreEscapedAndMissingBarsSaySo) {
  BarChart bars{"Locks <&>", "minutes", "not reached", {}};
  bars.bars.push_back({"Gate \"A\"", std::nullopt, std::nullopt, std::nullopt});
  bars.bars.push_back({"Row", 3.0, 2.0, 4.0});
  const std::string svg = toSvg(bars);
  EXPECT_NE(svg.find("Locks &lt;&amp;&gt;"), std::string::npos);
  EXPECT_NE(svg.find("Gate &quot;A&quot;"), std::string::npos);
  EXPECT_NE(svg.find("not reached"), std::string::npos);
  // The raw name must be gone altogether, since a bare < would break the XML.
  EXPECT_EQ(svg.find("<&>"), std::string::npos);

  LineChart lines{"Cash", "minutes", "cash", {}, {{"cash", {0, 1, 2}, {0, 5, 3}, "#000", false}}, {}, {}};
  const std::string line = toSvg(lines);
  EXPECT_NE(line.find("<path d=\"M"), std::string::npos);
  EXPECT_EQ(toSvg(lines), line);  // same chart, same bytes
}

}  // namespace
}  // namespace tw
