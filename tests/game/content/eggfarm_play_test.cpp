// Whole plays of the shipped egg farm through the thumbworks binary, as a player would play it:
// a first session on a fresh save that sells the first eggs and collects the cash, then later
// starts on the same save (minutes later, and three days later).
#include <gtest/gtest.h>

#include <fstream>

#include "play_support.h"

namespace tw::testing {
namespace {

const std::vector<std::string> kWatches = {
    "EggPlayerController.cashAmount",
    "EggPlayerController.carryType",
    "EggPlayerController.totalChicken",
    "EggPlayerController.totalActiveChicken",
    "Farm/Row1/Box1:EggBox.count",
    "Farm/Row2/Box2:EggBox.count",
    "Farm/Aisle1/Shelf1:ShelfBox.count",
    "Farm/Aisle2/Shelf2:ShelfBox.count",
    "UiManager.days",
    "HUD/TopBar/Cash/Amount:UiText.text",
    "HUD/TopBar/Chickens/Amount:UiText.text",
    "HUD/TopBar/Day:UiText.text",
    "HUD/CapacityPanel/Amount:UiText.text",
    "HUD/CapacityPanel/BuyButton/Price:UiText.text",
    "Farm/Row1/Hen/Info/Age:WorldLabel.text",
};

class EggFarmPlay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    save = freshDir("eggfarm_play") / "save.db";
    // From the start-up scene, which loads the egg farm: the way the game starts. Three loads
    // reach the shelf: two customers may share the first ten eggs so that neither has the five
    // to seven it wants, and the third lets one of them pay whichever way the eggs went.
    first = play("--level startup --seconds 113 --save " + quote(save.string()) + " --script " +
                     scriptFile("first_sale.json"),
                 kWatches);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(save.parent_path()); }

  // A later start on the first play's save; the first snapshot is taken before anything moves.
  static Json playAgain(long long utc, double seconds) {
    const auto script = save.parent_path() / "look.json";
    std::ofstream(script) << R"([{"at": 0.1, "snapshot": "start"}])";
    return play("--level eggfarm --seconds " + std::to_string(seconds) + " --utc " + std::to_string(utc) +
                    " --save " + quote(save.string()) + " --script " + quote(script.string()),
                kWatches);
  }

  static inline std::filesystem::path save;
  static inline Json first;
};

TEST_F(EggFarmPlay, aNewPlayerSellsTheFirstEggsAndCollectsTheCash) {
  ASSERT_TRUE(first.is_object());
  const Json& snaps = first["snapshots"];
  EXPECT_EQ(snaps["carrying"]["watch"]["EggPlayerController.carryType"], "Egg");
  EXPECT_EQ(snaps["carrying"]["watch"]["EggPlayerController.cashAmount"], 0);
  // The customers paid into the pile; nothing has reached the player yet.
  const long long bills = pref(snaps["paid"]["prefs"], "Farm_CashPile_count");
  EXPECT_GE(bills, 5) << "a customer takes 5 to 7 eggs and pays one bill per white egg";
  EXPECT_EQ(snaps["paid"]["watch"]["EggPlayerController.cashAmount"], 0);

  // The whole pile (and whatever customers added meanwhile) reached the cash total, its label
  // and the save.
  const Json& end = snaps["collected"];
  const int cash = end["watch"]["EggPlayerController.cashAmount"];
  EXPECT_GE(cash, bills);
  EXPECT_EQ(pref(end["prefs"], "Farm_CashPile_count"), 0);
  EXPECT_EQ(end["watch"]["HUD/TopBar/Cash/Amount:UiText.text"], std::to_string(cash));
  EXPECT_EQ(pref(first["prefs"], "TotalCash"), cash);

  const Json& hud = first["watch"];
  EXPECT_EQ(hud["UiManager.days"], 1);
  EXPECT_EQ(hud["HUD/TopBar/Day:UiText.text"], "DAY 1");
  EXPECT_EQ(hud["HUD/TopBar/Chickens/Amount:UiText.text"], "2/2");
  // The capacity panel came with the tap and shows the carry capacity and the next slot's price.
  EXPECT_EQ(hud["HUD/CapacityPanel/Amount:UiText.text"], "5");
  EXPECT_EQ(hud["HUD/CapacityPanel/BuyButton/Price:UiText.text"], "100");
  EXPECT_EQ(pref(first["prefs"], "StartUTC"), kStartUtc);
}

TEST_F(EggFarmPlay, aStartMinutesLaterFindsTheFarmAsItWasLeft) {
  ASSERT_TRUE(first.is_object());
  const Json& saved = first["prefs"];
  const Json again = playAgain(kStartUtc + 300, 20);
  ASSERT_TRUE(again.is_object());
  const Json& start = again["snapshots"]["start"]["watch"];
  EXPECT_EQ(start["EggPlayerController.cashAmount"], pref(saved, "TotalCash"));
  EXPECT_EQ(start["HUD/TopBar/Cash/Amount:UiText.text"], std::to_string(pref(saved, "TotalCash")))
      << "the cash label shows the saved total before the tap";
  EXPECT_EQ(start["Farm/Row1/Box1:EggBox.count"], pref(saved, "Farm_Box1_count"));
  EXPECT_EQ(start["Farm/Row2/Box2:EggBox.count"], pref(saved, "Farm_Box2_count"));
  EXPECT_EQ(start["Farm/Aisle1/Shelf1:ShelfBox.count"], pref(saved, "Farm_Shelf1_count"));
  EXPECT_EQ(start["Farm/Aisle2/Shelf2:ShelfBox.count"], pref(saved, "Farm_Shelf2_count"));
  EXPECT_GT(pref(saved, "Farm_Box1_count") + pref(saved, "Farm_Box2_count"), 0) << "nothing to find again";
  EXPECT_EQ(start["HUD/TopBar/Day:UiText.text"], "DAY 1");
  EXPECT_EQ(start["HUD/TopBar/Chickens/Amount:UiText.text"], "2/2");

  // The hens were not born again: they go on laying at the age they had.
  const Json& now = again["prefs"];
  for (const char* key : {"Farm_Row1_Hen_born", "Farm_Row2_Hen_born", "StartUTC"}) {
    EXPECT_NE(pref(saved, key), 0) << key;
    EXPECT_EQ(pref(now, key), pref(saved, key)) << key;
  }
  EXPECT_EQ(again["watch"]["Farm/Row1/Hen/Info/Age:WorldLabel.text"], "Age: 1/3");
  const int box1 = start["Farm/Row1/Box1:EggBox.count"];
  if (box1 < 12) {
    EXPECT_GT(again["watch"]["Farm/Row1/Box1:EggBox.count"].get<int>(), box1);
  }
}

TEST_F(EggFarmPlay, aStartThreeDaysLaterFindsTheWhiteHensDeadOfOldAge) {
  ASSERT_TRUE(first.is_object());
  const Json again = playAgain(kStartUtc + 3 * kDay, 20);
  ASSERT_TRUE(again.is_object());
  const Json& start = again["snapshots"]["start"]["watch"];
  const Json& end = again["watch"];
  EXPECT_EQ(start["UiManager.days"], 4);
  EXPECT_EQ(start["HUD/TopBar/Day:UiText.text"], "DAY 4");
  // A level-1 hen lives three days: both are counted, neither is alive, and neither lays.
  EXPECT_EQ(end["EggPlayerController.totalChicken"], 2);
  EXPECT_EQ(end["EggPlayerController.totalActiveChicken"], 0);
  EXPECT_EQ(end["HUD/TopBar/Chickens/Amount:UiText.text"], "2/0");
  EXPECT_EQ(end["Farm/Row1/Hen/Info/Age:WorldLabel.text"], "Age: 3/3");
  EXPECT_EQ(end["Farm/Row1/Box1:EggBox.count"], start["Farm/Row1/Box1:EggBox.count"]);
  EXPECT_EQ(end["Farm/Row2/Box2:EggBox.count"], start["Farm/Row2/Box2:EggBox.count"]);
  EXPECT_EQ(start["EggPlayerController.cashAmount"], pref(first["prefs"], "TotalCash"));
  EXPECT_EQ(pref(again["prefs"], "Farm_Row1_Hen_born"), pref(first["prefs"], "Farm_Row1_Hen_born"));
}

TEST(EggFarmPace, aPlayerShuttlingEggsBuysTheThirdHenWithinFourMinutes) {
  // Twelve rounds of both boxes, the first shelf and the cash pile, then the third row's lock.
  const Json out = play("--level eggfarm --seconds 228.5 --script " + scriptFile("first_lock.json"),
                        {"EggPlayerController.cashAmount", "EggPlayerController.totalChicken"});
  ASSERT_TRUE(out.is_object());
  const Json& snaps = out["snapshots"];
  EXPECT_GE(snaps["beforeLock"]["watch"]["EggPlayerController.cashAmount"].get<int>(), 30);
  EXPECT_EQ(pref(snaps["atLock"]["prefs"], "Farm_Row3Lock"), 1)
      << "the first lock costs more than 3.7 minutes earn";
  EXPECT_EQ(snaps["atLock"]["watch"]["EggPlayerController.totalChicken"], 3);
  EXPECT_LE(snaps["atLock"]["time"].get<double>(), 4 * 60);
}

}  // namespace
}  // namespace tw::testing
