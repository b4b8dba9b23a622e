// What the welcome-back ledger and the last-day warning say, for the stretches and counts that
// read differently.
#include "game/eggfarm/welcome_back_ledger.h"

#include <gtest/gtest.h>

#include "game/eggfarm/last_day_warning.h"

namespace tw {
namespace {

constexpr std::int64_t kHour = 3600, kDay = 86400;

TEST(WelcomeBackTexts, sayHowLongTheGameWasAwayInItsLargestWholeUnit) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  const Case cases[] = {
      {11 * 60, "11 MINUTES WENT BY"},    // just over what counts as away
      {kHour - 1, "59 MINUTES WENT BY"},  // whole minutes, cut
      {kHour, "1 HOUR WENT BY"},          // one, not "1 HOURS"
      {kDay - 1, "23 HOURS WENT BY"},
      {2 * kDay + 5 * kHour, "2 DAYS WENT BY"},
      {400 * kDay, "MORE THAN A YEAR WENT BY"},
      {-kHour, "1 MINUTE WENT BY"},  // a clock set back reads as the least, never negative
  };
  for (const Case& c : cases)
    EXPECT_EQ(WelcomeBackLedger::AwayText(1000, 1000 + c.seconds), c.text) << c.seconds;
  EXPECT_EQ(WelcomeBackLedger::DaysText(1), "1 DAY WENT BY");
  EXPECT_EQ(WelcomeBackLedger::DaysText(366), "366 DAYS WENT BY");
  EXPECT_EQ(WelcomeBackLedger::DaysText(367), "MORE THAN A YEAR WENT BY");
}

TEST(WelcomeBackTexts, countHensInTheSingularAndThePluralAndSayWhenThereAreNone) {
  EXPECT_EQ(WelcomeBackLedger::DiedText(0), "NO HEN DIED");
  EXPECT_EQ(WelcomeBackLedger::DiedText(1), "1 HEN DIED OF OLD AGE: REVIVE IT AT ITS SPOT");
  EXPECT_EQ(WelcomeBackLedger::DiedText(3), "3 HENS DIED OF OLD AGE: REVIVE THEM AT THEIR SPOTS");
  EXPECT_EQ(WelcomeBackLedger::LastDayText(0), "NO HEN IS ON ITS LAST DAY");
  EXPECT_EQ(WelcomeBackLedger::LastDayText(2), "2 HENS ARE ON THEIR LAST DAY");
  EXPECT_EQ(LastDayWarning::WarningText(1), "A HEN IS ON ITS LAST DAY");
  EXPECT_EQ(LastDayWarning::WarningText(4), "4 HENS ARE ON THEIR LAST DAY");
  EXPECT_EQ(WelcomeBackLedger::PriceText(4), "TODAY'S EGG PRICE: $4");
}

}  // namespace
}  // namespace tw
