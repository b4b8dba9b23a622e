// UTC clocks: whole seconds drop the fraction; the system clock counts seconds from 1970.
#include "engine/platform/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#include <time.h>

namespace tw {
namespace {

struct WholeSecondsCase {
  double seconds;
  std::int64_t whole;
};

TEST(UtcClock, wholeSecondsDropTheFraction) {
  const WholeSecondsCase cases[] = {
      {0.0, 0},
      {0.999, 0},
      {1.0, 1},
      {86399.5, 86399},
      {1700000000.75, 1700000000},
      // Before 1970 the floor is taken, so a second keeps one name across its whole length.
      {-0.25, -1},
      {-1.0, -1},
  };
  ManualUtcClock clock;
  for (const WholeSecondsCase& c : cases) {
    clock.set(c.seconds);
    EXPECT_EQ(clock.nowWholeSeconds(), c.whole) << "at " << c.seconds;
  }
}

TEST(UtcClock, aManualClockMovesOnlyWhenTold) {
  ManualUtcClock clock(1000.0);
  EXPECT_EQ(clock.nowSeconds(), 1000.0);
  clock.advance(86400.5);
  EXPECT_EQ(clock.nowWholeSeconds(), 87400);
  clock.set(5.0);
  EXPECT_EQ(clock.nowWholeSeconds(), 5);
}

TEST(UtcClock, aClockSetOutOfRangeSaturatesInsteadOfOverflowing) {
  ManualUtcClock clock(1e30);
  EXPECT_EQ(clock.nowWholeSeconds(), INT64_MAX);
  clock.set(-1e30);
  EXPECT_EQ(clock.nowWholeSeconds(), INT64_MIN);
}

// Compared with the C library's real-time clock (not time(), which may lag by a tick): catches a
// clock that counts from boot or in milliseconds.
TEST(UtcClock, theSystemClockCountsSecondsSince1970) {
  auto realTime = [] {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  };
  SystemUtcClock clock;
  const double before = realTime();
  const double seconds = clock.nowSeconds();
  const std::int64_t whole = clock.nowWholeSeconds();
  const double after = realTime();
  // Doubles near 1.8e9 resolve about 0.2 us; the two ways of converting may round apart.
  EXPECT_GE(seconds, before - 1e-3);
  EXPECT_LE(seconds, after + 1e-3);
  EXPECT_GE(whole, static_cast<std::int64_t>(before - 1e-3));
  EXPECT_LE(whole, static_cast<std::int64_t>(after + 1e-3));
}

}  // namespace
}  // namespace tw
