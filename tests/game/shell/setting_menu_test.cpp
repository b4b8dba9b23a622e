// The settings panel: what it shows when it first opens, its two toggles, and how a toggle
// reaches the sound manager's next play, vibration and music start.
#include "game/shell/setting_menu.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/device/device_services.h"
#include "engine/device/recording_vibrator.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/shell/sound_haptic_manager.h"

namespace tw {
namespace {

// Drives the settings panel through its two toggles and checks what each one changes: the stored
// "SoundState" or "HapticState" text, the off image with its label, and for sound the listener
// volume. The panel takes over the stored settings when it first becomes active, so a test stores
// its values before calling makeMenu. The last two tests put a SoundHapticManager into the same
// world; a toggle reaches it through the stored settings, which count when the manager is next
// called.
constexpr double kFrame = 1.0 / 60;

class SettingMenuTest : public ::testing::Test {
 protected:
  // The panel as content makes it; `open` decides whether it is shown at load.
  SettingMenu& makeMenu(bool open = true) {
    // Built outside the world and adopted at the end, so the image and text fields are filled
    // before the menu first runs.
    auto panel = std::make_unique<GameObject>(world, "Settings");
    panel->setActive(open);
    auto& menu = panel->addComponent<SettingMenu>();
    auto soundOff = std::make_unique<GameObject>(world, "SoundOff");
    auto hapticOff = std::make_unique<GameObject>(world, "HapticOff");
    // The plain pointers are taken before the children are moved into the panel, which then owns
    // them.
    menu.soundImgOff = soundOff.get();
    menu.hapticImgOff = hapticOff.get();
    // The label sits on the off image's own object, so its text has to be updated even while that
    // object is inactive.
    menu.soundStateText = &soundOff->addComponent<UiText>();
    menu.hapticStateText = &hapticOff->addComponent<UiText>();
    panel->buildChild(std::move(soundOff));
    panel->buildChild(std::move(hapticOff));
    world.adopt(std::move(panel));
    // One frame lets an open panel show the stored settings. A closed one stays untouched by it.
    world.step(kFrame);
    return menu;
  }

  float listenerVolume() { return world.ensureService<AudioService>().listenerVolume(); }
  // The fallback text tells a setting that was never stored from one stored as "On" or "Off".
  std::string stored(const char* key) { return world.prefs().getString(key, "<none>"); }

  World world;
};

struct OpenCase {
  // Used unchanged as the test name's suffix, so it may hold only letters, digits and underscores.
  const char* name;
  const char* soundState;  // null: never stored
  const char* hapticState;
  bool soundOffShown;
  float volume;
  bool hapticOffShown;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class SettingMenuOpenTest : public SettingMenuTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(SettingMenuOpenTest, ShowsTheStoredSettingsWhenFirstOpened) {
  const OpenCase& c = GetParam();
  if (c.soundState) world.prefs().setString("SoundState", c.soundState);
  if (c.hapticState) world.prefs().setString("HapticState", c.hapticState);
  // Neither 0 nor 1, so the volume check passes only if opening the panel really set the volume,
  // also when sound is on.
  world.ensureService<AudioService>().setListenerVolume(0.5f);
  SettingMenu& menu = makeMenu();
  EXPECT_EQ(menu.soundImgOff->activeSelf(), c.soundOffShown);
  EXPECT_EQ(listenerVolume(), c.volume);
  EXPECT_EQ(menu.hapticImgOff->activeSelf(), c.hapticOffShown);
  EXPECT_EQ(menu.soundStateText->text, c.soundOffShown ? "OFF" : "ON");
  EXPECT_EQ(menu.hapticStateText->text, c.hapticOffShown ? "OFF" : "ON");
}

// A missing text counts as on, while a stored one must be exactly "On": the lower-case row ends
// with volume 0 and both off images shown.
INSTANTIATE_TEST_SUITE_P(Stored, SettingMenuOpenTest,
                         ::testing::Values(OpenCase{"fresh", nullptr, nullptr, false, 1, false},
                                           OpenCase{"both_on", "On", "On", false, 1, false},
                                           OpenCase{"both_off", "Off", "Off", true, 0, true},
                                           OpenCase{"lower_case_on_is_off", "on", "on", true, 0, true},
                                           OpenCase{"sound_off_only", "Off", "On", true, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingMenuTest, APanelHiddenAtLoadShowsTheSettingsWhenFirstOpened) {
  world.prefs().setString("SoundState", "Off");
  SettingMenu& menu = makeMenu(/*open=*/false);
  // A frame has already run with "Off" stored, yet the volume is still 1.
  EXPECT_EQ(listenerVolume(), 1) << "nothing happens before the panel is opened";
  menu.gameObject().setActive(true);
  world.step(kFrame);
  EXPECT_TRUE(menu.soundImgOff->activeSelf());
  EXPECT_EQ(listenerVolume(), 0);
}

TEST_F(SettingMenuTest, TheSoundButtonTogglesTheStoredTextTheImageAndTheVolume) {
  SettingMenu& menu = makeMenu();
  // Nothing is stored yet, which counts as on, so the first press goes to "Off" and not to "On".
  menu.AudioFunction();
  EXPECT_EQ(stored("SoundState"), "Off");
  EXPECT_TRUE(menu.soundImgOff->activeSelf());
  EXPECT_EQ(menu.soundStateText->text, "OFF");
  EXPECT_EQ(listenerVolume(), 0);
  menu.AudioFunction();
  EXPECT_EQ(stored("SoundState"), "On");
  EXPECT_FALSE(menu.soundImgOff->activeSelf());
  EXPECT_EQ(menu.soundStateText->text, "ON");
  EXPECT_EQ(listenerVolume(), 1);
}

TEST_F(SettingMenuTest, TheVibrationButtonTogglesTheStoredTextAndTheImage) {
  SettingMenu& menu = makeMenu();
  menu.HapticFunction();
  EXPECT_EQ(stored("HapticState"), "Off");
  EXPECT_TRUE(menu.hapticImgOff->activeSelf());
  EXPECT_EQ(menu.hapticStateText->text, "OFF");
  menu.HapticFunction();
  EXPECT_EQ(stored("HapticState"), "On");
  EXPECT_FALSE(menu.hapticImgOff->activeSelf());
  EXPECT_EQ(menu.hapticStateText->text, "ON");
  EXPECT_EQ(stored("SoundState"), "<none>") << "the other setting is left alone";
}

TEST_F(SettingMenuTest, AStoredTextOtherThanOnCountsAsOffAndTheNextToggleStoresOn) {
  world.prefs().setString("SoundState", "on");
  world.prefs().setString("HapticState", "yes");
  SettingMenu& menu = makeMenu();
  // Both settings count as off, so one press switches them on and replaces the odd text with the
  // exact "On".
  menu.AudioFunction();
  menu.HapticFunction();
  EXPECT_EQ(stored("SoundState"), "On");
  EXPECT_EQ(stored("HapticState"), "On");
  EXPECT_FALSE(menu.soundImgOff->activeSelf());
  EXPECT_FALSE(menu.hapticImgOff->activeSelf());
}

TEST_F(SettingMenuTest, TogglesTakeEffectAtTheSoundManagersNextCall) {
  world.ensureService<AudioService>().library().add(
      AudioClip("beep", 1000, 1, std::vector<std::int16_t>(1000, 1000)));
  auto object = std::make_unique<GameObject>(world, "Sound");
  auto& sound = object->addComponent<SoundHapticManager>();
  Sound cash;
  cash.name = "Cash";
  cash.clip = "beep";
  // Filled before the object is adopted, because the manager gives each row its source when it
  // comes to life. makeMenu's step below then runs both.
  sound.sounds = {cash};
  world.adopt(std::move(object));
  SettingMenu& menu = makeMenu();
  auto& vibrator = *DeviceServices::of(world).as<RecordingVibrator>();

  menu.AudioFunction();
  menu.HapticFunction();
  // Both settings are off, so the call gives neither sound nor vibration.
  sound.Play("Cash");
  EXPECT_FALSE(sound.sounds[0].source->isPlaying());
  EXPECT_EQ(vibrator.count(), 0u);

  menu.AudioFunction();
  menu.HapticFunction();
  // No step separates the two plays. The vibration still comes, so the refused request above did
  // not use up the rate limit.
  sound.Play("Cash");
  EXPECT_TRUE(sound.sounds[0].source->isPlaying());
  EXPECT_EQ(vibrator.count(), 1u);
}

TEST_F(SettingMenuTest, SwitchingSoundBackOnDoesNotStartTheMusicUntilTheNextPlayBg) {
  world.ensureService<AudioService>().library().add(
      AudioClip("music", 1000, 1, std::vector<std::int16_t>(10000, 1000)));
  world.prefs().setString("SoundState", "Off");
  auto object = std::make_unique<GameObject>(world, "Sound");
  auto& sound = object->addComponent<SoundHapticManager>();
  auto& music = object->addComponent<AudioSource>();
  music.clip = "music";
  sound.bgAS = &music;
  world.adopt(std::move(object));
  SettingMenu& menu = makeMenu();

  sound.PlayBG();
  EXPECT_FALSE(music.isPlaying());
  // The setting is on again, but the PlayBG refused above is not remembered; even a further frame
  // starts nothing.
  menu.AudioFunction();
  world.step(kFrame);
  EXPECT_FALSE(music.isPlaying());
  sound.PlayBG();
  EXPECT_TRUE(music.isPlaying());
}

}  // namespace
}  // namespace tw
