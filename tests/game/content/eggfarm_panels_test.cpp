// The egg farm's spending through the HUD of the shipped level, played by the thumbworks binary:
// paying a lock from its spot, the chicken upgrade panel opened from a hen's spot and its buy
// buttons, the capacity panel, and reviving dead hens for a video and for cash. What is checked
// is that the level's spots, panels and buttons are wired to the right objects.
#include <gtest/gtest.h>

#include "play_support.h"

namespace tw::testing {
namespace {

TEST(EggFarmPanels, aPlayerWithCashBuysARowAHensUpgradesAndACarrySlot) {
  const Json out =
      play("--level eggfarm --seconds 16 --prefs " + scriptFile("cash_1000.json") + " --script " +
               scriptFile("spending.json"),
           {"EggPlayerController.cashAmount", "EggPlayerController.totalChicken",
            "Farm/Row1/Hen:Chicken.currSpeed", "Farm/Row1/Hen/Info/Level:WorldLabel.text",
            "HUD/UpgradePanel/Level/Value:UiText.text", "HUD/UpgradePanel/Level/BuyButton/Price:UiText.text",
            "HUD/UpgradePanel/Speed/Value:UiText.text", "HUD/UpgradePanel/Speed/BuyButton/Price:UiText.text",
            "HUD/CapacityPanel/Amount:UiText.text", "HUD/CapacityPanel/BuyButton/Price:UiText.text"});
  ASSERT_TRUE(out.is_object());
  const Json& snaps = out["snapshots"];

  // 1.5 s on the lock's spot, then 30 cash paid in steps of 1: the third hen's row is out.
  const Json& unlocked = snaps["unlocked"];
  EXPECT_EQ(pref(unlocked["prefs"], "Farm_Row3Lock"), 1);
  EXPECT_EQ(unlocked["watch"]["EggPlayerController.cashAmount"], 970);
  EXPECT_EQ(unlocked["watch"]["EggPlayerController.totalChicken"], 3);
  EXPECT_NE(pref(unlocked["prefs"], "Farm_Row3_Hen_born"), 0);

  // 1.5 s on the first hen's upgrade spot opened the panel, loaded for that hen.
  const Json& open = snaps["upgradeOpen"]["watch"];
  EXPECT_EQ(open["HUD/UpgradePanel/Level/Value:UiText.text"], "Lv1    Lv2");
  EXPECT_EQ(open["HUD/UpgradePanel/Level/BuyButton/Price:UiText.text"], "200");
  EXPECT_EQ(open["HUD/UpgradePanel/Speed/Value:UiText.text"], "7s    6s");
  EXPECT_EQ(open["HUD/UpgradePanel/Speed/BuyButton/Price:UiText.text"], "200");

  // Both buy buttons took their price at once and upgraded that hen.
  const Json& upgraded = snaps["upgraded"];
  EXPECT_EQ(pref(upgraded["prefs"], "TotalCash"), 570);
  EXPECT_EQ(pref(upgraded["prefs"], "Farm_Row1_Hen_level"), 1);
  EXPECT_EQ(pref(upgraded["prefs"], "Farm_Row1_Hen_speed"), 1);
  EXPECT_EQ(upgraded["watch"]["Farm/Row1/Hen:Chicken.currSpeed"], 6);
  EXPECT_EQ(upgraded["watch"]["Farm/Row1/Hen/Info/Level:WorldLabel.text"], "Level: 2");
  EXPECT_EQ(upgraded["watch"]["HUD/UpgradePanel/Level/Value:UiText.text"], "Lv2    Lv3");
  EXPECT_EQ(upgraded["watch"]["HUD/UpgradePanel/Level/BuyButton/Price:UiText.text"], "400");
  EXPECT_EQ(pref(upgraded["prefs"], "Farm_Row2_Hen_level"), 0) << "the other hens are left alone";

  // The capacity panel's button: a sixth slot for 100.
  const Json& capacity = snaps["capacity"];
  EXPECT_EQ(pref(capacity["prefs"], "PlayerCapacity"), 6);
  EXPECT_EQ(capacity["watch"]["EggPlayerController.cashAmount"], 470);
  EXPECT_EQ(capacity["watch"]["HUD/CapacityPanel/Amount:UiText.text"], "6");
  EXPECT_EQ(capacity["watch"]["HUD/CapacityPanel/BuyButton/Price:UiText.text"], "120");
  EXPECT_EQ(pref(capacity["prefs"], "TotalCash"), 470);
}

TEST(EggFarmPanels, deadHensComeBackForAWatchedVideoOrForCash) {
  // Both white hens were born three days and ten minutes before this start.
  const Json out =
      play("--level eggfarm --seconds 22 --prefs " + scriptFile("old_hens.json") + " --script " +
               scriptFile("revival.json"),
           {"EggPlayerController.cashAmount", "EggPlayerController.totalActiveChicken",
            "HUD/RevivalPanel/BuyButton/Price:UiText.text", "HUD/TopBar/Chickens/Amount:UiText.text",
            "Farm/Row2/Hen/Info/Age:WorldLabel.text", "UiManager.days"});
  ASSERT_TRUE(out.is_object());
  const Json& snaps = out["snapshots"];
  const long long born = 1766965800;

  const Json& open = snaps["revivalOpen"]["watch"];
  EXPECT_EQ(open["UiManager.days"], 4);
  EXPECT_EQ(open["EggPlayerController.totalActiveChicken"], 0);
  EXPECT_EQ(open["HUD/TopBar/Chickens/Amount:UiText.text"], "2/0");
  EXPECT_EQ(open["HUD/RevivalPanel/BuyButton/Price:UiText.text"], "300");

  // While the video plays the game stands still and nothing is granted yet.
  EXPECT_EQ(pref(snaps["watching"]["prefs"], "Farm_Row2_Hen_born"), born);
  // Watched to the end: the hen is newborn, for no cash.
  const Json& revived = snaps["revived"];
  EXPECT_GT(pref(revived["prefs"], "Farm_Row2_Hen_born"), kStartUtc);
  EXPECT_EQ(revived["watch"]["EggPlayerController.totalActiveChicken"], 1);
  EXPECT_EQ(revived["watch"]["Farm/Row2/Hen/Info/Age:WorldLabel.text"], "Age: 1/3");
  EXPECT_EQ(revived["watch"]["EggPlayerController.cashAmount"], 450);
  EXPECT_EQ(pref(revived["prefs"], "Farm_Row1_Hen_born"), born) << "only the hen the panel was opened for";

  // The other one for its price, saved at once.
  EXPECT_EQ(snaps["revivalOpen2"]["watch"]["HUD/RevivalPanel/BuyButton/Price:UiText.text"], "300");
  EXPECT_EQ(snaps["revivalOpen2"]["watch"]["EggPlayerController.totalActiveChicken"], 1);
  const Json& bought = snaps["bought"];
  EXPECT_EQ(bought["watch"]["EggPlayerController.totalActiveChicken"], 2);
  EXPECT_EQ(pref(bought["prefs"], "TotalCash"), 150);
  EXPECT_GT(pref(bought["prefs"], "Farm_Row1_Hen_born"), kStartUtc);
}

}  // namespace
}  // namespace tw::testing
