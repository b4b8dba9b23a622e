// The sound manager: the settings' gates on effects and vibrations, the vibration rate limit,
// the spread of volume and pitch, the money sounds, the music, and the sound table as content.
#include "game/shell/sound_haptic_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/register_audio.h"
#include "engine/device/device_services.h"
#include "engine/device/recording_vibrator.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_loader.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"

namespace tw {
namespace {

// Checks the sound manager from the table of rows that content gives it to the sources, vibrations
// and music it drives. Most tests build a manager with make, which fills the rows before the world
// adopts the object, then call it and read the sources, the recording vibrator or the captured
// log. The settings are read from the world's preferences at each call, so a test may change them
// between calls. Time moves only through world.step, which the vibration limit and the music
// positions depend on. The last tests cover reading rows from JSON and checking the table for
// missing names.
constexpr double kFrame = 1.0 / 60;

// Volume and pitch keep the initial values of Sound, 0.75 and 1, on which the spread test's bounds
// rest.
Sound row(std::string name, float volumeVariance = 0.1f, float pitchVariance = 0.1f) {
  Sound s;
  s.clip = "beep";
  s.name = std::move(name);
  s.volumeVariance = volumeVariance;
  s.pitchVariance = pitchVariance;
  return s;
}

class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() {
    AudioLibrary& library = world.ensureService<AudioService>().library();
    // 1000 samples at a rate of 1000 make one second of sound, and the music below lasts ten. The
    // tests step for less than that, so no clip runs out or wraps round.
    library.add(AudioClip("beep", 1000, 1, std::vector<std::int16_t>(1000, 1000)));
    library.add(AudioClip("music", 1000, 1, std::vector<std::int16_t>(10000, 1000)));
  }

  // The manager as content makes it: rows and music set before it is created.
  SoundHapticManager& make(std::vector<Sound> rows, bool withMusic = true) {
    auto root = std::make_unique<GameObject>(world, "Sound");
    auto& manager = root->addComponent<SoundHapticManager>();
    manager.sounds = std::move(rows);
    manager.mixerGroup = "Effects";
    if (withMusic) {
      auto music = std::make_unique<GameObject>(world, "Music");
      // Starts inactive, so a test can see the manager switch it on.
      music->setActive(false);
      auto& bg = music->addComponent<AudioSource>();
      bg.clip = "music";
      bg.loop = true;
      // Set while this function still owns the music object. Moving it into the root below keeps
      // the object, so the reference stays good.
      manager.bgAS = &bg;
      root->buildChild(std::move(music));
    }
    world.adopt(std::move(root));
    // Runs the manager's first frame, so every test gets a manager that has already started.
    world.step(kFrame);
    return manager;
  }

  // Expects the world's vibrator to be the recording one. After setVibrator(nullptr) this must not
  // be called, as the result is dereferenced.
  RecordingVibrator& vibrator() { return *DeviceServices::of(world).as<RecordingVibrator>(); }
  PrefStore& prefs() { return world.prefs(); }

  World world;
};

TEST_F(SoundManagerTest, BecomesTheInstanceAndGivesEveryRowItsOwnSource) {
  SoundHapticManager& manager = make({row("Cash"), row("Click")});
  EXPECT_EQ(SoundHapticManager::instance, &manager);
  ASSERT_TRUE(manager.sounds[0].source);
  ASSERT_TRUE(manager.sounds[1].source);
  // Each row has its own source, so one sound's volume, pitch and restart do not disturb
  // another's.
  EXPECT_NE(manager.sounds[0].source.get(), manager.sounds[1].source.get());
  for (const Sound& s : manager.sounds) {
    EXPECT_EQ(&s.source->gameObject(), &manager.gameObject());
    EXPECT_EQ(s.source->clip, "beep");
    EXPECT_EQ(s.source->mixerGroup, "Effects");
  }
}

TEST_F(SoundManagerTest, ALoopingRowGivesALoopingSource) {
  Sound looping = row("Engine");
  looping.loop = true;
  SoundHapticManager& manager = make({row("Cash"), looping});
  EXPECT_FALSE(manager.sounds[0].source->loop);
  EXPECT_TRUE(manager.sounds[1].source->loop);
}

TEST_F(SoundManagerTest, TheInstanceIsClearedWhenTheManagerGoes) {
  SoundHapticManager& manager = make({});
  world.destroy(manager.gameObject());
  world.step(kFrame);
  EXPECT_EQ(SoundHapticManager::instance, nullptr);
}

TEST_F(SoundManagerTest, TheMusicObjectIsSwitchedOnWhenTheManagerStarts) {
  SoundHapticManager& manager = make({});
  EXPECT_TRUE(manager.bgAS->gameObject().activeSelf());
  // An active music object is not yet a playing one: PlayBG has to be called for that.
  EXPECT_FALSE(manager.bgAS->isPlaying()) << "the game starts the music itself, at the tap";
}

// --- Play: the settings' gates ---------------------------------------------------------------

struct GateCase {
  const char* name;
  const char* soundState;   // null: never stored
  const char* hapticState;  // null: never stored
  bool hasVibrator;
  const char* sound;
  bool plays;
  int vibrations;
  bool warns;
};

// Makes a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class PlayGateTest : public SoundManagerTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(PlayGateTest, PlaysAndVibratesAsTheSettingsAllow) {
  const GateCase& c = GetParam();
  // A null leaves the key absent, which is a different case from storing an empty text.
  if (c.soundState) prefs().setString("SoundState", c.soundState);
  if (c.hapticState) prefs().setString("HapticState", c.hapticState);
  vibrator().setHasVibrator(c.hasVibrator);
  SoundHapticManager& manager = make({row("Cash")});

  LogCapture log;
  manager.Play(c.sound);

  // Looks at the one row in the table, whatever name was asked for, so a wrong name must leave
  // "Cash" silent.
  EXPECT_EQ(manager.sounds[0].source->isPlaying(), c.plays);
  EXPECT_EQ(static_cast<int>(vibrator().count()), c.vibrations);
  EXPECT_EQ(log.contains(std::string("Sound: ") + c.sound + " not found!"), c.warns) << log.text();
}

// The sound gate comes before the lookup, and the lookup before the vibration. With sound on,
// "Cashh" warns and returns without vibrating; with sound off the table is not searched, so the
// same name gives no warning and still vibrates.
INSTANTIATE_TEST_SUITE_P(
    Settings, PlayGateTest,
    ::testing::Values(
        GateCase{"nothing stored: both settings on", nullptr, nullptr, true, "Cash", true, 1, false},
        GateCase{"both on", "On", "On", true, "Cash", true, 1, false},
        GateCase{"sound off still vibrates", "Off", "On", true, "Cash", false, 1, false},
        GateCase{"sound \"on\" counts as off", "on", "On", true, "Cash", false, 1, false},
        GateCase{"vibration off plays without vibrating", "On", "Off", true, "Cash", true, 0, false},
        GateCase{"vibration \"on\" counts as off", "On", "on", true, "Cash", true, 0, false},
        GateCase{"a device without a vibrator only plays", "On", "On", false, "Cash", true, 0, false},
        GateCase{"a missing name warns and does not vibrate", "On", "On", true, "Cashh", false, 0, true},
        GateCase{"names are case-sensitive", "On", "On", true, "cash", false, 0, true},
        GateCase{"with sound off a missing name is not looked up", "Off", "On", true, "Cashh", false, 1,
                 false}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, and must differ within the
      // suite. The quoted "on" in a case name becomes "_on_", so two names that differ only in
      // punctuation would collide.
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(SoundManagerTest, WithoutAVibratorServiceSoundsStillPlay) {
  SoundHapticManager& manager = make({row("Cash")});
  // Removed after the manager has started, so Play has to cope with a missing vibrator at the time
  // of the call.
  DeviceServices::of(world).setVibrator(nullptr);
  manager.Play("Cash");
  EXPECT_TRUE(manager.sounds[0].source->isPlaying());
}

TEST_F(SoundManagerTest, APlayingRowStartsAgainFromTheBeginning) {
  SoundHapticManager& manager = make({row("Cash")});
  manager.Play("Cash");
  // Half a second: far enough in to tell a restart from going on, and short of the clip's end at
  // one second.
  for (int i = 0; i < 30; ++i) world.step(kFrame);
  AudioSource& source = *manager.sounds[0].source;
  ASSERT_GT(source.time(), 0.3);
  manager.Play("Cash");
  EXPECT_LT(source.time(), 0.05);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(SoundManagerTest, EachPlayLandsWithinTheSpreadOfVolumeAndPitch) {
  SoundHapticManager& manager = make({row("Cash")});
  AudioSource& source = *manager.sounds[0].source;
  // Each starting value lies beyond the far end of the expected range, so the first play replaces
  // all four.
  float lowVolume = 1, highVolume = 0, lowPitch = 2, highPitch = 0;
  for (int i = 0; i < 2000; ++i) {
    manager.Play("Cash");
    lowVolume = std::min(lowVolume, source.volume);
    highVolume = std::max(highVolume, source.volume);
    lowPitch = std::min(lowPitch, source.pitch);
    highPitch = std::max(highPitch, source.pitch);
  }
  // The variance is the full width of the spread, half to each side: 0.1 gives factors from 0.95
  // to 1.05. For volume that is 0.75 * 0.95 = 0.7125 up to 0.75 * 1.05 = 0.7875; for pitch, with
  // base 1, it is 0.95 to 1.05.
  EXPECT_GE(lowVolume, 0.7125f - 1e-6f);
  EXPECT_LE(highVolume, 0.7875f + 1e-6f);
  EXPECT_GE(lowPitch, 0.95f - 1e-6f);
  EXPECT_LE(highPitch, 1.05f + 1e-6f);
  // The draws really spread over the range instead of sitting at the base values.
  EXPECT_LT(lowVolume, 0.72f);
  // 0.78 cuts off the top tenth of the range, 0.0075 of 0.075, and the other three bounds do the
  // same at their ends. With even draws, 2000 plays practically cannot miss a tenth.
  EXPECT_GT(highVolume, 0.78f);
  EXPECT_LT(lowPitch, 0.96f);
  EXPECT_GT(highPitch, 1.04f);
}

TEST_F(SoundManagerTest, ARowWithoutVarianceAlwaysPlaysAtItsBaseValues) {
  // With no variance the factor must be exactly 1, so repeated plays neither vary nor drift from
  // the row's values.
  Sound exact = row("Cash", 0, 0);
  exact.volume = 0.5f;
  exact.pitch = 1.5f;
  SoundHapticManager& manager = make({exact});
  for (int i = 0; i < 20; ++i) {
    manager.Play("Cash");
    EXPECT_FLOAT_EQ(manager.sounds[0].source->volume, 0.5f);
    EXPECT_FLOAT_EQ(manager.sounds[0].source->pitch, 1.5f);
  }
}

TEST_F(SoundManagerTest, MoneySoundsAreTheEightMoneyNamesWithEqualChances) {
  // An empty table makes every asked-for name visible in its warning.
  SoundHapticManager& manager = make({});
  LogCapture log;
  constexpr int kPlays = 8000;
  for (int i = 0; i < kPlays; ++i) manager.PlayRandomMoneySound();

  std::map<std::string, int> asked;
  std::istringstream lines(log.text());
  for (std::string line; std::getline(lines, line);) {
    const std::string prefix = "warning: Sound: ";
    const std::string suffix = " not found!";
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test. Any other log line fails here.
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    // Ensures a name is left between the two parts. Without it the unsigned length computed below
    // could wrap round to a huge number.
    ASSERT_GT(line.size(), prefix.size() + suffix.size());
    // For "warning: Sound: money_3 not found!" the prefix has 16 characters and the suffix 11, so
    // 34 - 27 = 7 characters are cut out: "money_3".
    ++asked[line.substr(prefix.size(), line.size() - prefix.size() - suffix.size())];
  }
  // Checked before the loop, because looking up a missing name there would add it with a count of
  // 0.
  ASSERT_EQ(asked.size(), 8u);
  for (int k = 1; k <= 8; ++k) {
    const int n = asked["money_" + std::to_string(k)];
    // Each name is due 1000 of the 8000 plays, and 850 to 1150 is accepted. An even draw strays by
    // about 30, so the bounds leave about five times that.
    EXPECT_GT(n, kPlays / 8 * 0.85) << "money_" << k;
    EXPECT_LT(n, kPlays / 8 * 1.15) << "money_" << k;
  }
}

// --- Vibrate: the rate limit -----------------------------------------------------------------

TEST_F(SoundManagerTest, VibrationsComeAtMostOncePerTenthOfASecond) {
  SoundHapticManager& manager = make({});
  // Ten requests within 0.05 s (three frames): one vibration.
  for (int frame = 0; frame < 3; ++frame) {
    // Four requests in the first frame and three in each of the next two make the ten, at 0, 1/60
    // and 2/60 s.
    for (int i = 0; i < (frame == 0 ? 4 : 3); ++i) manager.Vibrate();
    world.step(kFrame);
  }
  EXPECT_EQ(vibrator().count(), 1u);
  EXPECT_EQ(vibrator().vibrations()[0].milliseconds, 20);

  // Still inside the gap at 0.083 s: dropped, not queued.
  world.step(kFrame);
  // The fifth step since the first vibration: 5/60 = 0.083 s.
  world.step(kFrame);
  manager.Vibrate();
  EXPECT_EQ(vibrator().count(), 1u);

  // 0.1 s after the first: a second one.
  world.step(kFrame);
  // Six steps make 6/60 = 0.1 s, so a request at the end of the gap already passes.
  manager.Vibrate();
  EXPECT_EQ(vibrator().count(), 2u);
  // No request is made during these frames, so a further vibration could only come from one that
  // had been held back.
  for (int i = 0; i < 10; ++i) world.step(kFrame);
  EXPECT_EQ(vibrator().count(), 2u) << "dropped requests are never given later";
}

TEST_F(SoundManagerTest, EveryPlayedSoundCountsAgainstTheVibrationLimit) {
  SoundHapticManager& manager = make({row("Cash")});
  manager.Play("Cash");
  manager.Play("Cash");
  manager.Vibrate();
  // Two plays and a direct request at the same moment share one limit, so only the first of the
  // three is felt.
  EXPECT_EQ(vibrator().count(), 1u);
  // No time has passed since the vibration, so the flag is still set.
  EXPECT_TRUE(manager.isVibrating);
}

// --- The music ---------------------------------------------------------------------------------

TEST_F(SoundManagerTest, PlayBgStartsTheMusicOnlyWhenTheSoundSettingIsOn) {
  SoundHapticManager& manager = make({});
  // Changed after the manager has started: PlayBG looks at the setting on each call and keeps no
  // copy from the start.
  prefs().setString("SoundState", "Off");
  manager.PlayBG();
  EXPECT_FALSE(manager.bgAS->isPlaying());
  prefs().setString("SoundState", "On");
  manager.PlayBG();
  EXPECT_TRUE(manager.bgAS->isPlaying());
}

TEST_F(SoundManagerTest, MusicPausedByPauseBgGoesOnWhereItStopped) {
  SoundHapticManager& manager = make({});
  manager.PlayBG();
  for (int i = 0; i < 120; ++i) world.step(kFrame);
  manager.PauseBG();
  EXPECT_FALSE(manager.bgAS->isPlaying());
  const double pausedAt = manager.bgAS->time();
  // 120 frames are two seconds. The bound makes sure the pause came well into the music, so that
  // resuming cannot be mistaken for starting over.
  ASSERT_GT(pausedAt, 1.5);
  // A second passes while paused. The position must not move on with the world's time.
  for (int i = 0; i < 60; ++i) world.step(kFrame);
  manager.PlayBG();
  EXPECT_TRUE(manager.bgAS->isPlaying());
  EXPECT_NEAR(manager.bgAS->time(), pausedAt, 0.05);
}

TEST_F(SoundManagerTest, PlayBgLeavesPlayingMusicAlone) {
  SoundHapticManager& manager = make({});
  manager.PlayBG();
  for (int i = 0; i < 60; ++i) world.step(kFrame);
  manager.PlayBG();
  // One second has been played, so a restart would put the position back near 0.
  EXPECT_GT(manager.bgAS->time(), 0.9) << "the music did not restart";
}

TEST_F(SoundManagerTest, WithoutMusicPlayBgAndPauseBgDoNothing) {
  SoundHapticManager& manager = make({row("Cash")}, /*withMusic=*/false);
  // Both calls run with bgAS unset and must return without using it.
  manager.PlayBG();
  manager.PauseBG();
  EXPECT_FALSE(manager.sounds[0].source->isPlaying());
}

TEST_F(SoundManagerTest, AudioOnAndOffSetTheListenerVolume) {
  SoundHapticManager& manager = make({});
  AudioService& audio = world.ensureService<AudioService>();
  manager.Audio_Off();
  EXPECT_EQ(audio.listenerVolume(), 0);
  manager.Audio_On();
  EXPECT_EQ(audio.listenerVolume(), 1);
}

// --- The sound table as content ----------------------------------------------------------------

TEST(SoundRowContent, KeysLeftOutKeepTheirInitialValues) {
  // Reading a row needs a resolver for object references. These rows hold none, so one that finds
  // nothing is enough.
  struct NoObjects : RefResolver {
    GameObject* resolveObject(std::string_view) const override { return nullptr; }
  } resolver;
  const Sound s = FieldTraits<Sound>::fromJson(Json{{"name", "Cash"}, {"clip", "Cash"}}, resolver);
  EXPECT_EQ(s.name, "Cash");
  EXPECT_EQ(s.clip, "Cash");
  EXPECT_FLOAT_EQ(s.volume, 0.75f);
  EXPECT_FLOAT_EQ(s.volumeVariance, 0.1f);
  EXPECT_FLOAT_EQ(s.pitch, 1.0f);
  EXPECT_FLOAT_EQ(s.pitchVariance, 0.1f);
  EXPECT_FALSE(s.loop);

  // Reading rejects unknown keys, so this also shows that toJson writes only keys that fromJson
  // accepts.
  const Sound back = FieldTraits<Sound>::fromJson(FieldTraits<Sound>::toJson(s), resolver);
  EXPECT_EQ(back.name, s.name);
  EXPECT_FLOAT_EQ(back.volume, s.volume);
}

TEST(SoundRowContent, BadRowsAreErrorsThatNameTheKey) {
  struct NoObjects : RefResolver {
    GameObject* resolveObject(std::string_view) const override { return nullptr; }
  } resolver;
  // Each entry pairs a bad row with text its error must contain: a misspelt key, three values of
  // the wrong type and a row that is not an object. The 1 for "loop" shows that numbers are not
  // taken as true or false.
  const std::pair<Json, std::string> bad[] = {
      {Json{{"name", "Cash"}, {"volum", 0.5}}, "volum"},
      {Json{{"name", "Cash"}, {"volume", "loud"}}, "volume"},
      {Json{{"name", 3}}, "name"},
      {Json{{"loop", 1}}, "loop"},
      {Json("Cash"), "sound row"},
  };
  for (const auto& [json, needle] : bad) {
    try {
      FieldTraits<Sound>::fromJson(json, resolver);
      // Reached only if no error was thrown. It records the failure and lets the remaining rows
      // run.
      ADD_FAILURE() << json.dump() << " was accepted";
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(needle), std::string::npos) << e.what();
    }
  }
}

TEST(SoundRowContent, ASceneFillsTheTableAndTheManagerGivesEachRowItsSource) {
  // The loader creates components from the type names in the file, so both kinds have to be
  // registered before the load.
  registerAudioComponents();
  registerComponent<SoundHapticManager>();
  const std::filesystem::path dir = std::filesystem::path(TW_BINARY_DIR) / "sound_table_test";
  std::filesystem::create_directories(dir);
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the loader reads it. The bgAS text names an object path and, after the colon, the
  // component on it; that object is a child that appears later in the same file.
  std::ofstream(dir / "sound.json") << R"({ "objects": [ {
    "name": "Sound",
    "components": [ { "type": "SoundHapticManager", "bgAS": "Sound/Music:AudioSource",
                      "mixerGroup": "Effects",
                      "sounds": [
                        { "name": "money_1", "clip": "money_1" },
                        { "name": "Cash", "clip": "Cash", "volume": 0.5, "loop": true } ] } ],
    "children": [ { "name": "Music", "active": false, "components": [
                    { "type": "AudioSource", "clip": "music_loop", "loop": true } ] } ]
  } ] })";
  World world;
  world.ensureService<AudioService>().setSoundFolder(std::filesystem::path(TW_SOURCE_DIR) / "content/sounds");
  SceneLoader(dir).load(world, dir / "sound.json");
  auto* manager = world.find("Sound")->getComponent<SoundHapticManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->sounds.size(), 2u);
  EXPECT_EQ(manager->sounds[1].name, "Cash");
  EXPECT_FLOAT_EQ(manager->sounds[1].volume, 0.5f);
  EXPECT_FLOAT_EQ(manager->sounds[1].pitchVariance, 0.1f);
  // No step has run since the load, so the sources exist as soon as it returns.
  ASSERT_TRUE(manager->sounds[1].source);
  EXPECT_TRUE(manager->sounds[1].source->loop);
  EXPECT_EQ(manager->sounds[1].source->mixerGroup, "Effects");
  ASSERT_TRUE(manager->bgAS);
  EXPECT_EQ(manager->bgAS->gameObject().name(), "Music");
}

TEST(SoundTableCheck, ReportsEveryNameTheGameAsksForThatHasNoRow) {
  World world;
  auto object = std::make_unique<GameObject>(world, "Sound");
  auto& manager = object->addComponent<SoundHapticManager>();
  // Stops at 7 so that money_8 is the one money name without a row.
  for (int i = 1; i <= 7; ++i) manager.sounds.push_back(row("money_" + std::to_string(i)));
  manager.sounds.push_back(row("Click"));
  std::vector<std::string> problems;
  // The object was never adopted by the world, so the check works from the rows alone, without
  // sources or a started manager.
  manager.checkContent(problems);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("\"money_8\""), std::string::npos) << problems[0];
  // The quotes belong to the search: without them "Cash" would also be found in a message about
  // "BuyCash".
  EXPECT_NE(problems[1].find("\"Cash\""), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("\"BuyCash\""), std::string::npos) << problems[2];
}

}  // namespace
}  // namespace tw
