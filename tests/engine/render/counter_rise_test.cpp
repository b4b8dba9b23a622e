// A counter's rise: reading the number a counter shows, the "+N" text, and when the pop and the
// float run.
#include "engine/render/counter_rise.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tw {
namespace {

TEST(ShownNumber, ReadsWholeShortAndCountedNumbersAndNothingElse) {
  struct Case {
    const char* text;
    // Empty when the text does not open with a digit, so a sign counts as no number; whatever
    // follows the number is ignored, as in "12/30".
    std::optional<double> value;
  };
  const Case cases[] = {{"0", 0},
                        {"120", 120},
                        {"1.25K", 1250},
                        {"12.5M", 12.5e6},
                        {"3B", 3e9},
                        {"12/30", 12},
                        {"DAY 1", std::nullopt},
                        {"", std::nullopt},
                        {"-5", std::nullopt},
                        {"7 eggs", 7}};
  for (const Case& c : cases) {
    const auto got = shownNumber(c.text);
    ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
    if (got) {
      // The tolerance grows with the value, 12.5 for 12.5M, and the floor of 1 keeps it above zero
      // for "0".
      EXPECT_NEAR(*got, *c.value, 1e-6 * std::max(1.0, *c.value)) << c.text;
    }
  }
}

// Short numbers keep three digits: 1250 gives 1.25K, 12340 gives 12.3K and 250000 gives 250K.
TEST(RiseText, IsWholeBelowAThousandAndShortAbove) {
  EXPECT_EQ(riseText(5), "+5");
  EXPECT_EQ(riseText(999), "+999");
  EXPECT_EQ(riseText(1250), "+1.25K");
  EXPECT_EQ(riseText(1999), "+1.99K") << "cut, not rounded up";
  EXPECT_EQ(riseText(12'340), "+12.3K");
  EXPECT_EQ(riseText(250'000), "+250K");
  EXPECT_EQ(riseText(3'500'000), "+3.50M");
  EXPECT_EQ(riseText(2e9), "+2.00B");
}

TEST(CounterRise, ARiseFloatsAndPopsForAWhileAndAFallOrTheFirstNumberDoNot) {
  CounterRise counter;
  float progress = -1;
  counter.see("100", 0);
  EXPECT_EQ(counter.floating(0, progress), "") << "the first number seen is the start, not a rise";
  EXPECT_EQ(counter.popScale(0), 1);
  counter.see("130", 1);
  // The rise came at second 1, so this looks 0.45 s into it, where progress is half.
  EXPECT_EQ(counter.floating(1.45, progress), "+30");
  EXPECT_NEAR(progress, 0.5f, 1e-3f);
  EXPECT_NEAR(counter.popScale(1 + CounterRise::kPopSeconds / 2), 1.25f, 1e-4f);
  EXPECT_EQ(counter.popScale(1 + CounterRise::kPopSeconds + 1e-6), 1) << "the pop is over";
  EXPECT_EQ(counter.floating(1 + CounterRise::kFloatSeconds + 1e-6, progress), "") << "the float is over";
  // An unchanged number starts nothing, while the fall to 90 becomes the new base: 1200 - 90 =
  // 1110, which shows as "+1.11K".
  counter.see("130", 3);
  counter.see("90", 4);
  EXPECT_EQ(counter.floating(4.1, progress), "") << "spending shows no rise";
  counter.see("1.2K", 5);
  EXPECT_EQ(counter.floating(5.1, progress), "+1.11K");
}

}  // namespace
}  // namespace tw
