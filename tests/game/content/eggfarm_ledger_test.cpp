// The welcome-back ledger and the last-day warning on the shipped egg farm, through whole
// scripted plays: a session days after the last one, the clock jumping two days while the game
// runs, and the sessions that have nothing to tell.
#include <gtest/gtest.h>

#include <fstream>

#include "play_support.h"

namespace tw::testing {
namespace {

const std::vector<std::string> kLedger = {
    "HUD/WelcomeBack/Panel:active",
    "HUD/WelcomeBack/Panel/Away:UiText.text",
    "HUD/WelcomeBack/Panel/Price:UiText.text",
    "HUD/WelcomeBack/Panel/Died:UiText.text",
    "HUD/WelcomeBack/Panel/LastDay:UiText.text",
    "HUD/LastDay/Banner:active",
    "HUD/LastDay/Banner/Text:UiText.text",
    "UiManager.priceToday",
    "EggPlayerController.totalActiveChicken",
};

const Json& at(const Json& out, const char* snapshot) { return out["snapshots"][snapshot]["watch"]; }

TEST(WelcomeBack, aSessionDaysAfterTheLastDayPlayedTellsWhatHappenedOnceTheTapHasStartedIt) {
  // Played on day 1; now it is day 4. The first hen's three days ended meanwhile, the second,
  // born a day later, lives its last day.
  const Json out = play("--level eggfarm --seconds 8 --prefs " + scriptFile("ledger_days_later.json") +
                            " --script " + scriptFile("ledger_tap.json"),
                        kLedger);
  ASSERT_TRUE(out.is_object());
  EXPECT_EQ(at(out, "beforeTap")["HUD/WelcomeBack/Panel:active"], false) << "the start panel comes first";
  const Json& shown = at(out, "afterTap");
  EXPECT_EQ(shown["HUD/WelcomeBack/Panel:active"], true);
  EXPECT_EQ(shown["HUD/WelcomeBack/Panel/Away:UiText.text"], "3 DAYS WENT BY");
  EXPECT_EQ(shown["HUD/WelcomeBack/Panel/Price:UiText.text"],
            "TODAY'S EGG PRICE: $" + std::to_string(shown["UiManager.priceToday"].get<int>()));
  EXPECT_EQ(shown["HUD/WelcomeBack/Panel/Died:UiText.text"], "1 HEN DIED OF OLD AGE: REVIVE IT AT ITS SPOT");
  EXPECT_EQ(shown["HUD/WelcomeBack/Panel/LastDay:UiText.text"], "1 HEN IS ON ITS LAST DAY");
  EXPECT_EQ(shown["EggPlayerController.totalActiveChicken"], 1);
  EXPECT_EQ(at(out, "closed")["HUD/WelcomeBack/Panel:active"], false) << "its button closes it";

  // The hen on its last day is warned of once, for a few seconds.
  EXPECT_EQ(shown["HUD/LastDay/Banner:active"], true);
  EXPECT_EQ(shown["HUD/LastDay/Banner/Text:UiText.text"], "A HEN IS ON ITS LAST DAY");
  EXPECT_EQ(at(out, "later")["HUD/LastDay/Banner:active"], false);
  EXPECT_EQ(out["watch"]["HUD/LastDay/Banner:active"], false) << "warned once, not again a second later";
}

TEST(WelcomeBack, theClockJumpingTwoDaysWhileTheGameRunsShowsTheHenThatDiedAtOnce) {
  // A hen a day old and a newborn: two days on, the first is dead and the second in its last day.
  const Json out = play("--level eggfarm --seconds 10 --prefs " + scriptFile("ledger_young_hens.json") +
                            " --script " + scriptFile("ledger_two_days.json"),
                        kLedger);
  ASSERT_TRUE(out.is_object());
  const Json& before = at(out, "before");
  EXPECT_EQ(before["HUD/WelcomeBack/Panel:active"], false) << "played the day before: nothing to tell";
  EXPECT_EQ(before["HUD/LastDay/Banner:active"], false);
  EXPECT_EQ(before["EggPlayerController.totalActiveChicken"], 2);
  const Json& after = at(out, "after");
  EXPECT_EQ(after["HUD/WelcomeBack/Panel:active"], true);
  EXPECT_EQ(after["HUD/WelcomeBack/Panel/Away:UiText.text"], "2 DAYS WENT BY");
  EXPECT_EQ(after["HUD/WelcomeBack/Panel/Died:UiText.text"], "1 HEN DIED OF OLD AGE: REVIVE IT AT ITS SPOT");
  EXPECT_EQ(after["HUD/WelcomeBack/Panel/LastDay:UiText.text"], "1 HEN IS ON ITS LAST DAY");
  EXPECT_EQ(after["EggPlayerController.totalActiveChicken"], 1);
  EXPECT_EQ(after["HUD/LastDay/Banner:active"], true);
  EXPECT_EQ(at(out, "later")["HUD/LastDay/Banner:active"], false);
  EXPECT_EQ(at(out, "later")["HUD/WelcomeBack/Panel:active"], true) << "it waits for the player to close it";
}

TEST(WelcomeBack, aFirstSessionOrOneOnTheDayLastPlayedHasNothingToTell) {
  const std::string sameDay = freshDir("ledger_same_day").string() + "/prefs.json";
  // Started an hour ago, on this very day.
  std::ofstream(sameDay) << R"({"StartUTC": )" << kStartUtc - 3600 << R"(, "PriceToday_1": 4})";
  for (const std::string& prefs : {std::string(), " --prefs " + quote(sameDay)}) {
    const Json out =
        play("--level eggfarm --seconds 5" + prefs + " --script " + scriptFile("ledger_tap.json"), kLedger);
    ASSERT_TRUE(out.is_object()) << prefs;
    EXPECT_EQ(at(out, "afterTap")["HUD/WelcomeBack/Panel:active"], false) << prefs;
    EXPECT_EQ(at(out, "afterTap")["HUD/LastDay/Banner:active"], false) << prefs;
  }
}

}  // namespace
}  // namespace tw::testing
