// Random: the ends of each kind of range, evenness, and reproducibility from a seed.
#include "engine/platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <map>
#include <vector>

namespace tw {
namespace {

// With this seed the generator's first draw is the top of the real range, and with the next
// constant it is the bottom. Any change to the generator or to its mapping means searching for
// both again.
constexpr std::uint64_t kSeedDrawingOne = 40838795;
constexpr std::uint64_t kSeedDrawingZero = 56816690;
// Six draws of fromTo(1, 6), then four of range(0, 1000), all from one stream; the reals below
// continue that stream, so the order of the calls is part of the expectation.
const std::vector<int> kExpectedInts = {1, 3, 5, 1, 6, 3, 536, 144, 550, 257};
const std::vector<float> kExpectedReals = {-8.33980465f, 14.9345255f, -0.836831331f};

struct IntRangeCase {
  const char* name;
  int a;
  int b;
  int low;   // smallest value that may come out
  int high;  // largest value that may come out
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name when
// a test fails.
void PrintTo(const IntRangeCase& c, std::ostream* out) { *out << c.name; }

// fromTo includes both ends, in either order.
const IntRangeCase kFromToCases[] = {
    {"a small range yields both ends", 3, 5, 3, 5},
    {"swapped ends are put in order", 5, 3, 3, 5},
    {"a negative range around zero", -15, 15, -15, 15},
    {"equal ends yield that value", 7, 7, 7, 7},
    {"the ends of int do not overflow", INT_MIN, INT_MAX, INT_MIN, INT_MAX},
    {"two values next to INT_MAX", INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX},
};

class FromTo : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(FromTo, staysInsideTheRangeAndReachesBothEnds) {
  const IntRangeCase& c = GetParam();
  // The fixed seed makes every run draw the same numbers. The widest case that expects both ends
  // has 31 values, so each end is due about 645 times in 20000 draws.
  Random random(1234);
  bool sawLow = false;
  bool sawHigh = false;
  for (int i = 0; i < 20000; ++i) {
    const int v = random.fromTo(c.a, c.b);
    ASSERT_GE(v, c.low);
    ASSERT_LE(v, c.high);
    sawLow = sawLow || v == c.low;
    sawHigh = sawHigh || v == c.high;
  }
  // Over the whole int range the ends are too rare to expect.
  if (c.low != INT_MIN) {
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
  }
}

// GoogleTest takes only letters, digits and underscores here and needs unique names, so two case
// names must not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Random, FromTo, ::testing::ValuesIn(kFromToCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    // The cast is needed because std::isalnum is undefined for negative values, which a plain char
    // can hold.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

TEST(Random, intRangeExcludesItsUpperEnd) {
  Random random(99);
  std::map<int, int> seen;
  for (int i = 0; i < 3000; ++i) ++seen[random.range(0, 3)];
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen.begin()->first, 0);
  EXPECT_EQ(seen.rbegin()->first, 2);

  for (int i = 0; i < 1000; ++i) {
    // The width of this range, 2^32 - 1, does not fit in an int.
    const int v = random.range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(Random, anEmptyIntRangeYieldsItsLowerEnd) {
  Random random(5);
  EXPECT_EQ(random.range(5, 5), 5);
  // Unlike fromTo, the integer range does not put swapped ends in order: it returns its first
  // argument.
  EXPECT_EQ(random.range(5, 2), 5);
}

TEST(Random, integersAreEvenlySpread) {
  Random random(2024);
  constexpr int kDraws = 100000;
  std::vector<int> counts(10, 0);
  for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(random.fromTo(0, 9))];
  for (int count : counts) {
    // Each count is due 10000 times and may be 500 off, more than five standard deviations (about
    // 95).
    EXPECT_NEAR(count, kDraws / 10, kDraws / 10 * 0.05);
  }
}

TEST(Random, realsStayInTheClosedRangeAndSpreadAcrossIt) {
  Random random(7);
  float low = 100;
  float high = -100;
  double sum = 0;
  constexpr int kDraws = 100000;
  for (int i = 0; i < kDraws; ++i) {
    const float v = random.range(-15.0f, 15.0f);
    ASSERT_GE(v, -15.0f);
    ASSERT_LE(v, 15.0f);
    low = std::min(low, v);
    high = std::max(high, v);
    sum += v;
  }
  // The outer 0.1 of a 30 wide range is due about 333 times in 100000 draws.
  EXPECT_LT(low, -14.9f);
  EXPECT_GT(high, 14.9f);
  EXPECT_NEAR(sum / kDraws, 0.0, 0.1);

  for (int i = 0; i < 1000; ++i) {
    const float v = random.range(2.0f, -2.0f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 2.0f);
  }
  EXPECT_EQ(random.range(3.5f, 3.5f), 3.5f);
}

// Each end comes out once in 2^24 + 1 draws; these seeds were found to draw it first.
TEST(Random, bothEndsOfARealRangeAreReachable) {
  Random random(kSeedDrawingOne);
  EXPECT_EQ(random.value(), 1.0f);
  random.seed(kSeedDrawingOne);
  // The comparison is exact, so the mapping may not miss 0.7f by a rounding step.
  EXPECT_EQ(random.range(-3.0f, 0.7f), 0.7f);
  random.seed(kSeedDrawingZero);
  EXPECT_EQ(random.value(), 0.0f);
  random.seed(kSeedDrawingZero);
  EXPECT_EQ(random.range(-3.0f, 0.7f), -3.0f);
}

TEST(Random, aSeedGivesTheSameSequenceAgain) {
  Random first(42);
  Random second(7);
  // Starting from another seed shows that seed() leaves the same state as constructing with 42.
  second.seed(42);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(first.fromTo(-100, 100), second.fromTo(-100, 100));
    ASSERT_EQ(first.range(0, 1000), second.range(0, 1000));
    ASSERT_EQ(first.range(-1.0f, 1.0f), second.range(-1.0f, 1.0f));
  }
}

// Recorded headless runs replay only if these numbers never change: not with another standard
// library, not with a refactoring of the mapping.
TEST(Random, aSeedGivesTheseExactNumbersOnEveryBuild) {
  Random random(42);
  std::vector<int> ints;
  for (int i = 0; i < 6; ++i) ints.push_back(random.fromTo(1, 6));
  for (int i = 0; i < 4; ++i) ints.push_back(random.range(0, 1000));
  std::vector<float> reals;
  for (int i = 0; i < 3; ++i) reals.push_back(random.range(-15.0f, 15.0f));

  EXPECT_EQ(ints, kExpectedInts);
  EXPECT_EQ(reals, kExpectedReals);
}

}  // namespace
}  // namespace tw
