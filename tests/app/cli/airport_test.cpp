// The airport played by a script through the thumbworks binary, into a save of its own: the
// player waits on the first hotel room's cleaning spot; when a guest has slept there the alert
// sign shows the hotel with one room to clean, the spot appears under the player, the room is
// clean 6 s later and pays 10 to 19, the sign stops showing the hotel and the spot hides 3 s
// after. The player then buys the second room; a second run on the same save opens the airport
// with the room open, the cash kept, and a guest sleeping in it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_command.h"

namespace tw::testing {
namespace {

using Json = nlohmann::json;

constexpr double kLookEvery = 0.25;
constexpr double kCleanUntil = 150;  // long enough for the first guests to have slept
constexpr double kBuyFor = 12;
constexpr int kStartCash = 250;
constexpr int kRoomPrice = 200;
constexpr int kGuestWithin = 150;
constexpr const char* kSpot = "HotelRoom1/CleanStation";

Json simJson(const std::string& args) {
  CommandResult r = runThumbworks("sim " + args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  if (r.exitCode != 0) return nullptr;
  return Json::parse(r.out);
}

std::string lookName(int i) {
  std::string digits = std::to_string(i);
  return "l" + std::string(5 - digits.size(), '0') + digits;
}

// What the player sees at one look.
struct Look {
  bool signShown = false;
  bool hotelShown = false;
  std::string count;
  bool spotShown = false;
  int cash = 0;
};

const std::string kWatch =
    std::string(
        " --watch HUD/Alert:active --watch HUD/Alert/Hotel:active --watch HUD/Alert/Count:UiText.text") +
    " --watch " + kSpot + ":active --watch PlayerController.cashAmount";

Look lookAt(const Json& snapshot) {
  const Json& w = snapshot["watch"];
  return {w["HUD/Alert:active"].get<bool>(), w["HUD/Alert/Hotel:active"].get<bool>(),
          w["HUD/Alert/Count:UiText.text"].get<std::string>(), w[std::string(kSpot) + ":active"].get<bool>(),
          w["PlayerController.cashAmount"].get<int>()};
}

TEST(AirportScript, thePlayerCleansTheRoomTheSignShowsAndASecondRunFindsTheBoughtRoomAndTheCash) {
  const auto dir = freshDir("airport");
  std::ofstream(dir / "prefs.json") << R"({"TotalCash": )" << kStartCash << "}";
  const int looks = static_cast<int>(kCleanUntil / kLookEvery);
  Json script = Json::array();
  for (int i = 0; i <= looks; ++i) {
    script.push_back({{"at", i * kLookEvery}, {"snapshot", lookName(i)}});
    if (i * kLookEvery == 0.5) script.push_back({{"at", 0.5}, {"tap", true}});
    if (i * kLookEvery == 1) script.push_back({{"at", 1}, {"walkTo", std::string(kSpot) + "/CleanTrigger"}});
  }
  script.push_back({{"at", kCleanUntil + 0.5}, {"walkTo", "Locks/HotelRoom2/Holder/ObjectTrigger"}});
  script.push_back({{"at", kCleanUntil + kBuyFor}, {"snapshot", "bought"}});
  std::ofstream(dir / "script.json") << script.dump();
  const std::string save = quote((dir / "save.db").string());
  const Json first = simJson("--level airport --seconds " + std::to_string(kCleanUntil + kBuyFor + 1) +
                             " --save " + save + " --prefs " + quote((dir / "prefs.json").string()) +
                             " --script " + quote((dir / "script.json").string()) + kWatch);
  ASSERT_TRUE(first.is_object());

  std::vector<Look> seen;
  for (int i = 0; i <= looks; ++i) seen.push_back(lookAt(first["snapshots"][lookName(i)]));
  auto firstFrom = [&](std::size_t from, auto test) {
    for (std::size_t i = from; i < seen.size(); ++i)
      if (test(seen[i])) return i;
    return seen.size();
  };
  const std::size_t shown = firstFrom(0, [](const Look& l) { return l.spotShown; });
  ASSERT_LT(shown, seen.size()) << "no guest slept in the first room within " << kCleanUntil << " s";
  for (std::size_t i = 0; i < shown; ++i)
    ASSERT_FALSE(seen[i].hotelShown) << "at " << i * kLookEvery
                                     << " s: the hotel shown with no room to clean";
  EXPECT_TRUE(seen[shown].signShown);
  EXPECT_TRUE(seen[shown].hotelShown) << "rooms to clean come before anything else";
  EXPECT_EQ(seen[shown].count, "1");

  // The player stands there already: the room is clean 6 s after the spot appeared, the sign
  // stops showing the hotel, and the spot hides 3 s later.
  const std::size_t clean = firstFrom(shown, [](const Look& l) { return !l.hotelShown; });
  ASSERT_LT(clean, seen.size()) << "the room was never cleaned";
  EXPECT_NEAR((clean - shown) * kLookEvery, 6.0, 0.5);
  const std::size_t hidden = firstFrom(shown, [](const Look& l) { return !l.spotShown; });
  ASSERT_LT(hidden, seen.size());
  EXPECT_NEAR((hidden - shown) * kLookEvery, 9.0, 0.5);
  // The cleaning's 10 to 19, paid a unit every 0.05 s, came on top of whatever the desks paid.
  const std::size_t paidBy = std::min(clean + 4, seen.size() - 1);
  EXPECT_GE(seen[paidBy].cash - seen[clean - 1].cash, 10);

  const Json& bought = first["snapshots"]["bought"];
  EXPECT_EQ(bought["prefs"]["HotelRoom2"], 1) << "the second room bought";
  const int kept = first["prefs"]["TotalCash"].get<int>();
  // The room's price was taken out of what the level had earned, and nothing else was.
  EXPECT_LT(kept, seen.back().cash);
  EXPECT_GE(kept + kRoomPrice, seen.back().cash);

  // A restart through the start-up scene opens the airport again, as the save remembers it, with
  // the room open: the next guests sleep in it too.
  Json again = Json::array({{{"at", 0.05}, {"snapshot", "start"}}, {{"at", 0.5}, {"tap", true}}});
  for (int s = 1; s <= kGuestWithin; ++s) again.push_back({{"at", s}, {"snapshot", lookName(s)}});
  std::ofstream(dir / "again.json") << again.dump();
  const Json second = simJson("--level startup --seconds " + std::to_string(kGuestWithin + 1) + " --save " +
                              save + " --script " + quote((dir / "again.json").string()) +
                              " --watch PlayerController.cashAmount --watch HotelRoom2/Room:active"
                              " --watch HotelRoom2/Room/Bed:Bed.isFull");
  ASSERT_TRUE(second.is_object());
  const Json& start = second["snapshots"]["start"];
  EXPECT_EQ(start["prefs"]["LastLevel"], "airport");
  EXPECT_EQ(start["watch"]["PlayerController.cashAmount"], kept);
  EXPECT_EQ(start["watch"]["HotelRoom2/Room:active"], true);
  bool slept = false;
  for (int s = 1; s <= kGuestWithin && !slept; ++s)
    slept = second["snapshots"][lookName(s)]["watch"]["HotelRoom2/Room/Bed:Bed.isFull"].get<bool>();
  EXPECT_TRUE(slept) << "no guest in the bought room within " << kGuestWithin << " s";
}

// Fifteen minutes of the airport left to itself (scripts/airport-checks runs more seeds): the
// desks inspect travellers all along and flag some, every case but those still waiting for their
// runner at the end is resolved, and no traveller is left standing anywhere for a minute.
TEST(AirportScript, leftToItselfTheAirportKeepsItsTravellersMovingAndResolvesItsCases) {
  std::string watch = " --watch SpawnManager:SpawnManager.longestStand";
  for (const char* desk : {"Desk1", "Desk2"})
    for (const char* count : {"inspections", "flagged", "resolved"})
      watch += std::string(" --watch Immigration/") + desk + ":Police." + count;
  // A seed whose travellers once jammed between two facing rows of lounge seats.
  const Json out = simJson("--level airport --seconds 900 --fps 30 --seed 5" + watch);
  ASSERT_TRUE(out.is_object());
  const Json& w = out["watch"];
  auto count = [&](const std::string& what) {
    return w["Immigration/Desk1:Police." + what].get<int>() +
           w["Immigration/Desk2:Police." + what].get<int>();
  };
  const int inspected = count("inspections");
  const int flagged = count("flagged");
  EXPECT_GE(inspected, 30) << "the desks kept working";
  EXPECT_GT(flagged, 0);
  EXPECT_LT(flagged * 100, inspected * 40) << flagged << " of " << inspected << " flagged";
  EXPECT_LE(flagged - count("resolved"), 2) << "at most one case open per desk";
  EXPECT_LT(w["SpawnManager:SpawnManager.longestStand"].get<double>(), 60.0);
}

}  // namespace
}  // namespace tw::testing
