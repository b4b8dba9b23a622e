// The HUD: money texts, the day counter and the price of the day, the tap and its order, the
// counters, the joystick, and the ratings prompt across starts of the game.
#include "game/shell/ui_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/device/device_services.h"
#include "engine/device/simulated_review_service.h"
#include "engine/platform/clock.h"
#include "engine/store/pref_store.h"
#include "engine/ui/ui_button.h"
#include "engine/world/world.h"
#include "game/shell/carrying_player.h"
#include "game/shell/sound_haptic_manager.h"
#include "tests/game/shell/hud_fixture.h"

namespace tw {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kHour = 3600;
// A double, so that tests can add fractions of a second. It is a whole number, so the casts to
// int64 below lose nothing.
constexpr double kFirstStart = 1'700'000'000;  // a UTC second in 2023

// --- FormatNumber ----------------------------------------------------------------------------

struct MoneyText {
  int n;
  const char* text;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the row when a
// case fails.
void PrintTo(const MoneyText& m, std::ostream* os) { *os << m.n << " -> " << m.text; }

class FormatNumberTest : public ::testing::TestWithParam<MoneyText> {};

// Digits past the third are cut: 1999 is 1.999 thousands and shows 1.99K, so the HUD does not
// claim money the player lacks.
TEST_P(FormatNumberTest, ShowsThreeSignificantDigitsNeverRoundedUp) {
  EXPECT_EQ(UiManager::FormatNumber(GetParam().n), GetParam().text) << GetParam().n;
}

// The rows sit on both sides of each change of format. 10099 is 10.099 thousands: one decimal is
// kept, giving 10.0, and the trailing zero is dropped, giving 10K; 10100 is the first amount to
// show 10.1K. Negatives get no suffix, which also spares INT_MIN a negation that would overflow.
INSTANTIATE_TEST_SUITE_P(
    Amounts, FormatNumberTest,
    ::testing::Values(
        // Plain below 1000, negatives too.
        MoneyText{0, "0"}, MoneyText{7, "7"}, MoneyText{999, "999"}, MoneyText{-1, "-1"},
        MoneyText{-5000, "-5000"}, MoneyText{INT_MIN, "-2147483648"},
        // Thousands, two decimals, then one, then none.
        MoneyText{1000, "1K"}, MoneyText{1004, "1K"}, MoneyText{1005, "1K"}, MoneyText{1009, "1K"},
        MoneyText{1010, "1.01K"}, MoneyText{1234, "1.23K"}, MoneyText{1500, "1.5K"}, MoneyText{1999, "1.99K"},
        MoneyText{9999, "9.99K"}, MoneyText{10000, "10K"}, MoneyText{10050, "10K"}, MoneyText{10099, "10K"},
        MoneyText{10100, "10.1K"}, MoneyText{12345, "12.3K"}, MoneyText{99999, "99.9K"},
        MoneyText{100000, "100K"}, MoneyText{123456, "123K"}, MoneyText{999999, "999K"},
        // Millions.
        MoneyText{1000000, "1M"}, MoneyText{1234567, "1.23M"}, MoneyText{1050000, "1.05M"},
        MoneyText{9999999, "9.99M"}, MoneyText{10000000, "10M"}, MoneyText{99999999, "99.9M"},
        MoneyText{100000000, "100M"}, MoneyText{999999999, "999M"},
        // Billions, up to the largest int.
        MoneyText{1000000000, "1B"}, MoneyText{1200000000, "1.2B"}, MoneyText{2147483647, "2.14B"}));

// --- A game scene with a HUD, started once per test or several times over one store ------------

using hud_testing::GameStart;
using hud_testing::withPlayer;

// A level's player that is not the egg farm's: its own counter text, and the joystick's moves
// counted.
class CountingPlayer : public CarryingPlayer {
  TW_COMPONENT(CountingPlayer)
 public:
  // Empty stands for a level without a counter, in which case the HUD must not touch totalObj.
  std::optional<std::string> counter;
  int moveStarts = 0;
  int moveEnds = 0;

  std::optional<std::string> hudCounterText() const override { return counter; }
  // The base is still called after counting, because the tests also check the running flag that it
  // changes.
  void OnMoveStart() override {
    ++moveStarts;
    CarryingPlayer::OnMoveStart();
  }
  void OnMoveEnd() override {
    ++moveEnds;
    CarryingPlayer::OnMoveEnd();
  }

 protected:
  // These tests carry nothing, so there is no carry type to put back.
  void resetCarryType() override {}
};

class HudTest : public ::testing::Test {
 protected:
  // Made anew for each test and destroyed after the GameStart objects in its body, which hold on
  // to it. Several starts in one test therefore see each other's stored values, as restarts of the
  // game do.
  std::unique_ptr<PrefStore> store = PrefStore::openInMemory();
};

TEST_F(HudTest, BecomesTheInstanceAndLetsGoWhenDestroyed) {
  {
    // The inner scope destroys the whole game, so the check after it sees what the HUD leaves in
    // the static pointer. A stale pointer there would reach into the next test's world.
    GameStart game(*store, kFirstStart);
    EXPECT_EQ(UiManager::instance, &game.hud());
  }
  EXPECT_EQ(UiManager::instance, nullptr);
}

TEST_F(HudTest, CurrentTimeIsTheWholeUtcSecondOfTheWorldsClock) {
  // Just short of the next second, so rounding instead of cutting would give 1'700'000'001.
  GameStart game(*store, kFirstStart + 0.999);
  // The static form takes the world whose clock it reads, the member form uses the HUD's own; both
  // have to agree.
  EXPECT_EQ(UiManager::CurrentTime(game.world), 1'700'000'000);
  EXPECT_EQ(game.hud().CurrentTime(), 1'700'000'000);
}

// --- The day counter ---------------------------------------------------------------------------

TEST_F(HudTest, TheFirstStartStoresItsTimeAndIsDayOne) {
  // With no stored start, the current second is stored and then counted from: 0 / 86400 + 1 is day
  // 1.
  GameStart game(*store, kFirstStart + 0.5);
  EXPECT_EQ(store->getInt("StartUTC"), 1'700'000'000);
  EXPECT_EQ(game.hud().days, 1);
  EXPECT_EQ(game.hud().levelNumber->text, "DAY 1");
}

struct DayCase {
  const char* name;
  double hoursAfterFirstStart;
  int day;
};

void PrintTo(const DayCase& c, std::ostream* os) { *os << c.name; }

// HudTest already derives from testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class DayCounterTest : public HudTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayCounterTest, CountsWholeDaysFromTheFirstStart) {
  { GameStart first(*store, kFirstStart); }
  // The temporary scope above has ended the first start, so what this one knows of it comes from
  // the store alone.
  GameStart later(*store, kFirstStart + GetParam().hoursAfterFirstStart * kHour);
  EXPECT_EQ(later.hud().days, GetParam().day);
  EXPECT_EQ(later.hud().levelNumber->text, "DAY " + std::to_string(GetParam().day));
  // Rewriting the key at a later start would put the counter back to day 1 each time.
  EXPECT_EQ(store->getInt("StartUTC"), static_cast<std::int64_t>(kFirstStart)) << "never moved";
}

// The day is the difference in seconds / 86400 + 1. 47 hours are 169200 s, which divides to 1 and
// gives day 2. 36 hours back are -129600 s, which divides to -1 and gives day 0, while 12 hours
// back divides to 0 and stays day 1.
INSTANTIATE_TEST_SUITE_P(
    Starts, DayCounterTest,
    ::testing::Values(DayCase{"same_moment", 0, 1}, DayCase{"23h59m_later", 23 + 59.0 / 60, 1},
                      DayCase{"24h_less_a_second", 24 - 1 / kHour, 1}, DayCase{"24h_later", 24, 2},
                      DayCase{"47h_later", 47, 2}, DayCase{"ten_days_later", 240, 11},
                      // A clock set back is not corrected: division truncates toward zero.
                      DayCase{"clock_12h_back", -12, 1}, DayCase{"clock_36h_back", -36, 0},
                      DayCase{"clock_72h_back", -72, -2}),
    [](const auto& info) { return std::string(info.param.name); });

struct StoredStartCase {
  const char* name;
  std::int64_t stored;
  int day;
  // What the key must hold once the HUD has started: either the same odd value or a new first
  // start.
  std::int64_t storedAfter;
};

void PrintTo(const StoredStartCase& c, std::ostream* os) { *os << c.name; }

class StoredStartTest : public HudTest, public ::testing::WithParamInterface<StoredStartCase> {};

// A start that is too late is limited for the calculation alone and its stored value is kept,
// while a negative one is replaced by the current second. Subtracting INT64_MIN from the clock
// directly would overflow, so the check has to come before the subtraction.
TEST_P(StoredStartTest, AStartOutsideTheClocksWindowReadsAsItsNearestEndWithoutOverflow) {
  store->setInt("StartUTC", GetParam().stored);
  GameStart game(*store, kFirstStart);
  EXPECT_EQ(game.hud().days, GetParam().day);
  EXPECT_EQ(store->getInt("StartUTC"), GetParam().storedAfter);
}

// A start in year 9999 reads as a clock set far back: (1.7e9 - 253402300799) / 86400 + 1 days.
constexpr int kDayOfAStartInYear9999 = -2913220;

// The first three rows give the same day because the two larger values are read as
// kLatestUtcSeconds. The last row is an ordinary start, 86400 s ago: 1 + 1 is day 2.
INSTANTIATE_TEST_SUITE_P(
    Edges, StoredStartTest,
    ::testing::Values(StoredStartCase{"largest", INT64_MAX, kDayOfAStartInYear9999, INT64_MAX},
                      StoredStartCase{"a_second_after_year_9999", kLatestUtcSeconds + 1,
                                      kDayOfAStartInYear9999, kLatestUtcSeconds + 1},
                      StoredStartCase{"the_last_second_of_year_9999", kLatestUtcSeconds,
                                      kDayOfAStartInYear9999, kLatestUtcSeconds},
                      // Before 1970 is no start at all: this start is the first, as for a missing key.
                      StoredStartCase{"smallest", INT64_MIN, 1, 1'700'000'000},
                      StoredStartCase{"a_second_before_1970", -1, 1, 1'700'000'000},
                      StoredStartCase{"a_day_earlier", 1'700'000'000 - 86'400, 2, 1'700'000'000 - 86'400}),
    [](const auto& info) { return std::string(info.param.name); });

// Converting 1e300 to a 64-bit integer is undefined, so the clock has to be limited while it is
// still a double.
TEST_F(HudTest, AClockBeyondTheWindowReadsAsItsNearestEnd) {
  {
    GameStart future(*store, 1e300);
    EXPECT_EQ(future.hud().CurrentTime(), kLatestUtcSeconds);
    // Clock and stored start are both cut to the same second, so their difference is 0.
    EXPECT_EQ(future.hud().days, 1);
  }
  // The first start above stored the window's last second; a clock before 1970 is 0, and the
  // days in between are counted without overflow.
  GameStart past(*store, -1e300);
  EXPECT_EQ(past.hud().CurrentTime(), 0);
  // (0 - 253402300799) / 86400 is a little above -2932897 and truncates to -2932896; adding 1
  // gives the expected day.
  EXPECT_EQ(past.hud().days, -2932895);
}

// Fifty hours on, a new start would show day 3. The frames run afterwards give the HUD the chance
// to recount, which it must not take: the day belongs to the start of the game.
TEST_F(HudTest, TheDayCounterDoesNotAdvanceWhileTheGameRuns) {
  GameStart game(*store, kFirstStart);
  game.clock.advance(50 * kHour);
  game.run(1);
  EXPECT_EQ(game.hud().levelNumber->text, "DAY 1");
}

// --- The price of the day --------------------------------------------------------------------

TEST_F(HudTest, ThePriceOfTheDayIsDrawnWhenTheDayIsCountedAndStored) {
  // Starting the HUD is enough to draw the price; no test code calls dayPrice here. On day 1 the
  // range is 2 to 5.
  GameStart game(*store, kFirstStart);
  EXPECT_GE(game.hud().priceToday, 2);
  EXPECT_LE(game.hud().priceToday, 5);
  EXPECT_EQ(store->getInt("PriceToday_1"), game.hud().priceToday);
}

// The stored 64-bit value is limited before it is narrowed to int. Zero or less means that no
// price has been drawn yet, so both negative rows lead to a new draw, which also overwrites the
// key.
TEST_F(HudTest, AStoredPriceOfTheDayBeyondAnIntIsCutNotWrapped) {
  struct Case {
    std::int64_t stored;
    bool drawnAgain;
    int price;  // when not drawn again
  };
  const Case cases[] = {{std::int64_t{1} << 32, false, INT_MAX},        // would wrap to 0 and be drawn again
                        {(std::int64_t{1} << 32) + 3, false, INT_MAX},  // would wrap to 3
                        {INT64_MIN, true, 0},
                        {-3, true, 0},
                        {4, false, 4}};
  // Each case has its own store, since a price drawn in one would otherwise count as the stored
  // price of the next. The start is set to the current second so that the day is 1 and the key
  // read is PriceToday_1.
  for (const Case& c : cases) {
    auto fresh = PrefStore::openInMemory();
    fresh->setInt("StartUTC", static_cast<std::int64_t>(kFirstStart));
    fresh->setInt("PriceToday_1", c.stored);
    GameStart game(*fresh, kFirstStart);
    if (c.drawnAgain) {
      EXPECT_GE(game.hud().priceToday, 2) << c.stored;
      EXPECT_LE(game.hud().priceToday, 5) << c.stored;
      EXPECT_EQ(fresh->getInt("PriceToday_1"), game.hud().priceToday) << c.stored;
    } else {
      EXPECT_EQ(game.hud().priceToday, c.price) << c.stored;
    }
  }
}

TEST_F(HudTest, ADrawnPriceStaysForTheWholeDay) {
  // 48 hours after the first start is 172800 / 86400 + 1 = day 3, hence this key. It is filled
  // before any start, so a draw would be visible as a change.
  store->setInt("PriceToday_3", 4);
  store->setInt("StartUTC", static_cast<std::int64_t>(kFirstStart));
  for (int start = 0; start < 5; ++start) {
    GameStart game(*store, kFirstStart + 48 * kHour + start);
    // Another seed for each start, followed by a second call: if dayPrice drew despite the stored
    // 4, five different seeds would hardly all yield 4.
    game.world.random().seed(start);
    game.hud().dayPrice();
    EXPECT_EQ(game.hud().priceToday, 4);
  }
}

struct PriceDrawCase {
  const char* name;
  double hoursAfterFirstStart;
  std::int64_t stored;  // what the day's key held before
  // The upper end is 5 in each row, so the lower end alone describes the range.
  int lowest;
};

void PrintTo(const PriceDrawCase& c, std::ostream* os) { *os << c.name; }

class PriceDrawTest : public ::testing::TestWithParam<PriceDrawCase> {};

// Seeds 0 to 199 make the trials repeatable. With five equally likely values, one of them staying
// away for 200 draws has a chance of about 0.8^200, so a missing value points to a wrong range and
// not to bad luck.
TEST_P(PriceDrawTest, DrawsFromItsRangeAndEveryValueOfItComesUp) {
  const PriceDrawCase& c = GetParam();
  std::set<int> seen;
  for (int trial = 0; trial < 200; ++trial) {
    auto store = PrefStore::openInMemory();
    store->setInt("StartUTC", static_cast<std::int64_t>(kFirstStart));
    GameStart game(*store, kFirstStart + c.hoursAfterFirstStart * kHour);
    const std::string key = "PriceToday_" + std::to_string(game.hud().days);
    // The start above has already drawn and stored a price for this day. Putting the case's value
    // back under the key is what makes the next call draw again, this time from the known seed.
    store->setInt(key, c.stored);
    game.world.random().seed(trial);
    game.hud().dayPrice();
    // Asserts rather than expects, so a wrong range stops at the first bad trial and does not
    // report 200 times.
    ASSERT_GE(game.hud().priceToday, c.lowest);
    ASSERT_LE(game.hud().priceToday, 5);
    ASSERT_EQ(store->getInt(key), game.hud().priceToday);
    seen.insert(game.hud().priceToday);
  }
  // From 2 to 5 there are 5 - 2 + 1 = 4 values, from 1 to 5 there are 5. The count is enough
  // because the bounds were checked in the loop.
  EXPECT_EQ(static_cast<int>(seen.size()), 5 - c.lowest + 1);
}

// The price 1 is held back up to and including day 1, which the row with the clock set back 36
// hours covers as day 0. 200 hours are 720000 s, which divides to 8 and gives day 9.
INSTANTIATE_TEST_SUITE_P(Days, PriceDrawTest,
                         ::testing::Values(PriceDrawCase{"day_1_never_1", 0, 0, 2},
                                           PriceDrawCase{"day_0_never_1", -36, 0, 2},
                                           PriceDrawCase{"day_2", 24, 0, 1},
                                           PriceDrawCase{"day_9", 200, 0, 1},
                                           PriceDrawCase{"a_negative_stored_price_is_redrawn", 24, -3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The tap -----------------------------------------------------------------------------------

// Notes what the HUD had done by the time the capacity panel was shown.
class ShownAfterTap : public Component {
  TW_COMPONENT(ShownAfterTap)
  bool tapped = false;
  bool startPanelHidden = false;
  bool musicPlaying = false;
  bool shown = false;
  // Runs within the call that activates the panel, so it sees the HUD halfway through TapToStart.
  // Checking after the tap could show what was done but not in which order.
  void OnEnable() override {
    if (!UiManager::instance) return;
    shown = true;
    tapped = UiManager::instance->tapToStart;
    startPanelHidden = !UiManager::instance->startPanel->activeSelf();
    musicPlaying = SoundHapticManager::instance && SoundHapticManager::instance->bgAS->isPlaying();
  }
};

TEST_F(HudTest, TheTapStartsTheGameInItsOrder) {
  GameStart game(*store, kFirstStart);
  // The source refers to its clip by name, so a clip has to be in the library under that name
  // before the music can play.
  game.world.ensureService<AudioService>().library().add(
      AudioClip("music", 1000, 1, std::vector<std::int16_t>(10000, 1000)));
  GameObject& sound = game.world.createObject("Sound");
  auto& music = sound.addComponent<AudioSource>();
  music.clip = "music";
  SoundHapticManager& manager = sound.addComponent<SoundHapticManager>();
  manager.bgAS = &music;
  // The panel is still hidden here, so the probe's OnEnable waits for the tap.
  auto& probe = game.hud().uiPlayerUpgrade->addComponent<ShownAfterTap>();
  game.run(0.1);

  EXPECT_FALSE(game.hud().tapToStart);
  EXPECT_TRUE(game.hud().startPanel->activeSelf());
  game.tap();

  EXPECT_TRUE(game.hud().tapToStart);
  EXPECT_FALSE(game.hud().startPanel->activeSelf());
  EXPECT_TRUE(game.hud().uiPlayerUpgrade->activeSelf());
  EXPECT_TRUE(music.isPlaying());
  // All of the probe's flags begin as false, so without this the last check, that no music was
  // playing, would pass even if the panel had never been shown.
  ASSERT_TRUE(probe.shown);
  EXPECT_TRUE(probe.tapped) << "the flag is set first";
  EXPECT_TRUE(probe.startPanelHidden) << "the start panel goes before the capacity panel shows";
  EXPECT_FALSE(probe.musicPlaying) << "the music comes last";
}

// TapToStart is called directly, since this is about its own null checks: each panel is optional,
// and so is the sound manager, which this world does not have. The flag must be set all the same.
TEST_F(HudTest, TheTapWorksWithoutSoundManagerOrPanels) {
  GameStart game(*store, kFirstStart);
  game.hud().startPanel = nullptr;
  game.hud().uiPlayerUpgrade = nullptr;
  game.hud().TapToStart();
  EXPECT_TRUE(game.hud().tapToStart);
}

TEST_F(HudTest, NothingButAReloadTakesTheGameBackBeforeTheTap) {
  {
    GameStart game(*store, kFirstStart);
    game.tap();
    game.run(1);
    EXPECT_TRUE(game.hud().tapToStart);
  }
  // The same store is used again, which shows that the tap is not saved with the rest: each start
  // waits for its own.
  GameStart again(*store, kFirstStart + 60);
  EXPECT_FALSE(again.hud().tapToStart);
  EXPECT_TRUE(again.hud().startPanel->activeSelf());
}

// --- Counters and joystick -----------------------------------------------------------------------

TEST_F(HudTest, ShowsTheCashAndTheCounterTextOfAnyLevelsPlayer) {
  // Stored before the start, because the player takes its cash from the store when it starts; 42
  // is then what the HUD shows.
  store->setInt("TotalCash", 42);
  GameStart game(*store, kFirstStart, withPlayer<CountingPlayer>);
  auto& player = *game.world.findObjectOfType<CountingPlayer>();
  ASSERT_EQ(game.hud().playerController.get(), &player);
  // A mark that the HUD would not write itself, so that leaving the text alone can be told from
  // clearing it.
  game.hud().totalObj->text = "-";
  game.run(0.05);
  EXPECT_EQ(game.hud().totalCash->text, "42");
  EXPECT_EQ(game.hud().totalObj->text, "-") << "a level without a counter leaves it alone";

  // The HUD reads both values again as frames run, so a change on the player needs no call to the
  // HUD. 1500 would be 1.5K if it went through FormatNumber.
  player.cashAmount = 1500;
  player.counter = "3 of 8 desks";
  game.run(0.05);
  EXPECT_EQ(game.hud().totalCash->text, "1500") << "plain, not shortened";
  EXPECT_EQ(game.hud().totalObj->text, "3 of 8 desks");
}

// The counts catch an event passed on twice or to the wrong handler, which the running flag alone
// would hide.
TEST_F(HudTest, TheJoysticksMovesReachAnyLevelsPlayerOncePerEvent) {
  GameStart game(*store, kFirstStart, withPlayer<CountingPlayer>);
  auto& player = *game.world.findObjectOfType<CountingPlayer>();
  game.hud().OnJoystickMoveStart();
  EXPECT_EQ(player.moveStarts, 1);
  EXPECT_EQ(player.moveEnds, 0);
  EXPECT_TRUE(player.running);
  game.hud().OnJoystickMoveEnd();
  EXPECT_EQ(player.moveStarts, 1);
  EXPECT_EQ(player.moveEnds, 1);
  EXPECT_FALSE(player.running);
}

// With no player in the scene the HUD's pointer is null: the update must skip the texts, and both
// joystick handlers at the end must return without calling anything.
TEST_F(HudTest, WithoutAPlayerTheCountersAreLeftAlone) {
  GameStart game(*store, kFirstStart);
  game.hud().totalCash->text = "-";
  game.run(0.1);
  EXPECT_EQ(game.hud().totalCash->text, "-");
  game.hud().OnJoystickMoveStart();
  game.hud().OnJoystickMoveEnd();
}

TEST_F(HudTest, SetJoystickVisibleSwitchesTheJoysticksActivatedFlag) {
  GameStart game(*store, kFirstStart);
  auto& joystick = game.world.createObject("Stick").addComponent<VirtualJoystick>();
  // Assigned by hand, so the test watches a joystick of its own. The flag changes within the call;
  // no frame has to run.
  game.hud().joystick = &joystick;
  game.hud().SetJoystickVisible(false);
  EXPECT_FALSE(joystick.activated);
  game.hud().SetJoystickVisible(true);
  EXPECT_TRUE(joystick.activated);
}

// --- The ratings prompt -------------------------------------------------------------------------

TEST_F(HudTest, TheRatingsPromptComesTenSecondsAfterTheTapAndRecordsASuccessfulLaunch) {
  GameStart game(*store, kFirstStart);
  // Three times the wait, so a timer that began with the scene would have made its client by now.
  game.run(30);
  EXPECT_EQ(game.review().clientsCreated(), 0) << "nothing before the tap";
  game.tap();
  // The steps stop 0.1 s before and after the ten seconds, which leaves room for the wait to end
  // on a frame and not on the exact second. The request follows a second after the client: none at
  // 10.1 s, one at 11.1 s.
  game.run(9.9);
  EXPECT_EQ(game.review().clientsCreated(), 0);
  game.run(0.2);
  EXPECT_EQ(game.review().clientsCreated(), 1);
  EXPECT_EQ(game.review().requests(), 0) << "the request waits a second for the client";
  game.run(1);
  EXPECT_EQ(game.review().requests(), 1);
  game.run(3);
  EXPECT_EQ(game.review().launches(), 1);
  EXPECT_EQ(game.review().successfulLaunches(), 1);
  // This key is what later starts look at, and it is written after a launch that succeeded, not
  // after a mere attempt.
  EXPECT_EQ(store->getInt("rate"), 1);
}

struct ReviewFailure {
  const char* name;
  ReviewError requestError;
  ReviewError launchError;
  // Counts attempts: a failed request never gets as far as a launch, giving 0, while a launch that
  // fails has still been made, giving 1.
  int launches;
};

void PrintTo(const ReviewFailure& c, std::ostream* os) { *os << c.name; }

class RatingsFailureTest : public HudTest, public ::testing::WithParamInterface<ReviewFailure> {};

TEST_P(RatingsFailureTest, AnErrorEndsThePromptForThisStartAndTheNextStartTriesAgain) {
  {
    GameStart game(*store, kFirstStart);
    game.review().settings().requestError = GetParam().requestError;
    game.review().settings().launchError = GetParam().launchError;
    game.tap();
    // Far longer than one whole prompt takes, so a second try within the same start would show up
    // in the client count.
    game.run(60);
    EXPECT_EQ(game.review().clientsCreated(), 1) << "once per start";
    EXPECT_EQ(game.review().launches(), GetParam().launches);
    EXPECT_EQ(store->getInt("rate"), 0);
  }
  // This start has a review service of its own without the errors set above, so the prompt can go
  // through. It is tried at all because the failure left the key at 0.
  GameStart next(*store, kFirstStart + kHour);
  next.tap();
  next.run(15);
  EXPECT_EQ(next.review().clientsCreated(), 1);
  EXPECT_EQ(store->getInt("rate"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, RatingsFailureTest,
    ::testing::Values(
        ReviewFailure{"request_store_unavailable", ReviewError::StoreUnavailable, ReviewError::None, 0},
        ReviewFailure{"request_internal", ReviewError::Internal, ReviewError::None, 0},
        ReviewFailure{"launch_store_unavailable", ReviewError::None, ReviewError::StoreUnavailable, 1},
        ReviewFailure{"launch_invalid_info", ReviewError::None, ReviewError::InvalidInfo, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The stored key is checked before a client is made, so a player who has been asked costs no
// further work. The assert in the first block matters: without a recorded success the later starts
// would rightly prompt again.
TEST_F(HudTest, AfterOneSuccessfulLaunchLaterStartsNeverMakeAReviewClient) {
  {
    GameStart game(*store, kFirstStart);
    game.tap();
    game.run(15);
    ASSERT_EQ(store->getInt("rate"), 1);
  }
  for (int start = 1; start <= 3; ++start) {
    GameStart later(*store, kFirstStart + start * kHour);
    later.tap();
    later.run(20);
    EXPECT_EQ(later.review().clientsCreated(), 0);
  }
}

// The service is taken away before the tap, so the prompt finds none when its wait is over. It
// must stop there and leave the key at 0, so that a later start can still ask.
TEST_F(HudTest, WithoutAReviewServiceThePromptEndsQuietly) {
  GameStart game(*store, kFirstStart);
  DeviceServices::of(game.world).setReview(nullptr);
  game.tap();
  game.run(15);
  EXPECT_EQ(store->getInt("rate"), 0);
}

TEST_F(HudTest, TheRatingsWaitRunsOnGameTime) {
  GameStart game(*store, kFirstStart);
  game.tap();
  // Set after the tap, so the wait is already under way. The 20 s that follow advance the world's
  // frames but add nothing to game time.
  game.world.setTimeScale(0);
  game.run(20);
  EXPECT_EQ(game.review().clientsCreated(), 0) << "a paused game (a video) holds the prompt back";
  game.world.setTimeScale(1);
  // The full ten seconds are still due after the pause; had any of the 20 s counted, the client
  // would have come while the game stood still.
  game.run(10.1);
  EXPECT_EQ(game.review().clientsCreated(), 1);
}

}  // namespace
}  // namespace tw
