// Audio sources on the silent backend: playing, ending after duration / pitch, looping,
// restarting, pausing, and what the object's lifecycle does to them. Time is stepped by hand.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_service.h"
#include "engine/audio/register_audio.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/platform/log.h"
#include "engine/world/world.h"
#include "wav_bytes.h"

namespace tw::testing {
namespace {

constexpr double kFrame = 1.0 / 60;
// 2000 frames at 22050 Hz: 0.0907 s, 5.44 frames of 1/60 s. Not a whole number of frames at
// any pitch used below, so "the frame at which it ends" is unambiguous.
constexpr std::size_t kBlipFrames = 2000;

// Plays its target once, from its first Update.
class PlayInUpdate : public Component {
  TW_COMPONENT(PlayInUpdate)
  Ref<AudioSource> target;
  void Update() override {
    if (target) target->play();
    target = nullptr;
  }
};

struct SourceFixture : ::testing::Test {
  World world;
  AudioService& audio = world.ensureService<AudioService>();
  GameObject& object = world.createObject("Sound");
  AudioSource& source = object.addComponent<AudioSource>();
  double blip = 0;

  SourceFixture() {
    audio.library().add(toneClip("blip", kBlipFrames));
    audio.library().add(toneClip("long", 22050 * 2));
    blip = audio.library().clip("blip")->duration();
    source.setClip("blip");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  SilentAudioBackend& silent() { return static_cast<SilentAudioBackend&>(audio.backend()); }
  // The first frame count at which `seconds` of real time have passed.
  static int framesFor(double seconds) { return static_cast<int>(std::ceil(seconds / kFrame)); }
};

class PitchFixture : public SourceFixture, public ::testing::WithParamInterface<float> {};

TEST_P(PitchFixture, aClipPlaysForItsDurationDividedByThePitch) {
  source.pitch = GetParam();
  source.play();
  EXPECT_TRUE(source.isPlaying());
  const int end = framesFor(blip / GetParam());
  frames(end - 1);
  EXPECT_TRUE(source.isPlaying()) << "one frame before the end";
  EXPECT_NEAR(source.time(), (end - 1) * kFrame * GetParam(), 1e-6);
  frames(1);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pitches, PitchFixture, ::testing::Values(1.0f, 2.0f, 0.5f, 1.05f),
                         [](const auto& info) {
                           return "pitch" + std::to_string(std::lround(info.param * 100));
                         });

TEST_F(SourceFixture, aLoopingClipKeepsPlayingAndItsTimeWrapsAround) {
  source.loop = true;
  source.play();
  frames(framesFor(blip * 10));
  EXPECT_TRUE(source.isPlaying());
  EXPECT_GE(source.time(), 0);
  EXPECT_LT(source.time(), blip);
  // Switching the loop off lets the current pass end.
  source.loop = false;
  frames(framesFor(blip) + 1);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(SourceFixture, playingAPlayingSourceStartsItOverFromTheBeginning) {
  source.play();
  frames(3);
  source.play();
  EXPECT_EQ(source.time(), 0);
  // It now runs a whole duration from the restart, longer than the first play would have.
  frames(framesFor(blip) - 1);
  EXPECT_TRUE(source.isPlaying());
  frames(1);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(SourceFixture, aPausedSourceHoldsItsPlaceAndUnPauseGoesOnFromThere) {
  source.play();
  frames(2);
  source.pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  const double held = source.time();
  frames(100);
  EXPECT_DOUBLE_EQ(source.time(), held);
  source.unPause();
  EXPECT_TRUE(source.isPlaying());
  // Two frames were played before the pause: the rest of the clip takes the remaining frames.
  frames(framesFor(blip) - 2 - 1);
  EXPECT_TRUE(source.isPlaying());
  frames(1);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(SourceFixture, playAfterPauseStartsOverAndUnPauseOfAStoppedSourceDoesNothing) {
  source.play();
  frames(2);
  source.pause();
  source.play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.time(), 0);
  source.stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FALSE(source.isPaused());
  source.unPause();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(SourceFixture, soundsRunOnRealTimeSoTimeScaleZeroDoesNotFreezeThem) {
  source.setClip("long");
  source.play();
  world.setTimeScale(0);
  frames(30);
  EXPECT_NEAR(source.time(), 30 * kFrame, 1e-6);
  frames(framesFor(2.0));
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(SourceFixture, aSoundPlayedDuringAFrameCountsFromTheNextFrame) {
  // Game code plays sounds from Update, after the frame's audio time has been counted: the
  // frame it was played in adds nothing, so it is heard for its whole duration.
  PlayInUpdate& player = world.createObject("Player").addComponent<PlayInUpdate>();
  player.target = &source;
  frames(1);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.time(), 0);
  frames(framesFor(blip) - 1);
  EXPECT_TRUE(source.isPlaying());
  frames(1);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(SourceFixture, deactivatingTheObjectStopsTheSound) {
  source.loop = true;
  source.play();
  frames(2);
  object.setActive(false);
  EXPECT_FALSE(source.isPlaying());
  // A source that is not active ignores play.
  source.play();
  EXPECT_FALSE(source.isPlaying());
  object.setActive(true);
  EXPECT_FALSE(source.isPlaying()) << "without playOnAwake nothing starts again";
}

TEST_F(SourceFixture, playOnAwakeStartsTheSourceEachTimeItBecomesActive) {
  GameObject& music = world.createObject("Music");
  music.setActive(false);
  AudioSource& bg = music.addComponent<AudioSource>();
  bg.clip = "long";
  bg.loop = true;
  bg.playOnAwake = true;
  EXPECT_FALSE(bg.isPlaying());
  music.setActive(true);
  EXPECT_TRUE(bg.isPlaying());
  frames(5);
  music.setActive(false);
  music.setActive(true);
  EXPECT_TRUE(bg.isPlaying());
  EXPECT_EQ(bg.time(), 0);
}

TEST_F(SourceFixture, aMissingClipPlaysNothingAndWarnsOnceNamingIt) {
  LogCapture log;
  source.setClip("Nowhere");
  source.play();
  EXPECT_FALSE(source.isPlaying());
  source.play();
  EXPECT_TRUE(log.contains("\"Nowhere\" not found")) << log.text();
  EXPECT_EQ(log.text().find("warning", log.text().find("warning") + 1), std::string::npos) << log.text();
}

TEST_F(SourceFixture, aNewClipStopsWhatWasPlayingWhetherSetByCallOrByField) {
  source.play();
  source.setClip("long");
  EXPECT_FALSE(source.isPlaying());
  source.play();
  EXPECT_TRUE(source.isPlaying());
  source.clip = "blip";  // a plain field write reaches the voice at the end of the frame
  frames(1);
  EXPECT_FALSE(source.isPlaying());
  source.play();
  EXPECT_EQ(source.clipData()->name(), "blip");
}

TEST_F(SourceFixture, fieldChangesReachTheBackendAtPlayAndAtTheEndOfTheFrame) {
  source.volume = 0.5f;
  source.pitch = 1.2f;
  source.play();
  EXPECT_FLOAT_EQ(silent().settings(source.voice()).gain, 0.5f);
  EXPECT_FLOAT_EQ(silent().settings(source.voice()).pitch, 1.2f);
  source.volume = 0.25f;
  source.loop = true;
  frames(1);
  EXPECT_FLOAT_EQ(silent().settings(source.voice()).gain, 0.25f);
  EXPECT_TRUE(silent().settings(source.voice()).loop);
}

TEST_F(SourceFixture, unusablePitchesAreKeptInRangeSoASoundAlwaysEnds) {
  for (float pitch : {0.0f, -1.0f, std::nanf("")}) {
    source.pitch = pitch;
    source.play();
    const float applied = silent().settings(source.voice()).pitch;
    EXPECT_GE(applied, AudioSource::kMinPitch) << pitch;
    EXPECT_LE(applied, AudioSource::kMaxPitch) << pitch;
    frames(framesFor(blip / applied) + 1);
    EXPECT_FALSE(source.isPlaying()) << pitch;
  }
}

TEST_F(SourceFixture, destroyingASourceReleasesItsVoice) {
  GameObject& other = world.createObject("Other");
  other.addComponent<AudioSource>().setClip("blip");
  EXPECT_EQ(silent().voiceCount(), 2u);
  EXPECT_EQ(audio.sourceCount(), 2u);
  world.destroy(other);
  frames(1);
  EXPECT_EQ(silent().voiceCount(), 1u);
  EXPECT_EQ(audio.sourceCount(), 1u);
}

TEST_F(SourceFixture, aCopiedSourceHasItsOwnVoiceAndTheSameSettings) {
  source.volume = 0.4f;
  source.loop = true;
  source.play();
  GameObject& copy = world.instantiate(object);
  AudioSource* copied = copy.getComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->clip, "blip");
  EXPECT_FALSE(copied->isPlaying());
  copied->play();
  source.stop();
  EXPECT_TRUE(copied->isPlaying());
  EXPECT_FLOAT_EQ(silent().settings(copied->voice()).gain, 0.4f);
}

TEST_F(SourceFixture, contentCanNameTheClassItsFieldsAndItsPlayMethods) {
  registerAudioComponents();
  const TypeInfo* info = TypeRegistry::global().find("AudioSource");
  ASSERT_NE(info, nullptr);
  for (const char* f : {"clip", "loop", "volume", "pitch", "mixerGroup", "playOnAwake"})
    EXPECT_NE(info->field(f), nullptr) << f;
  info->method("Play")->call(source, Json());
  EXPECT_TRUE(source.isPlaying());
  info->method("Pause")->call(source, Json());
  EXPECT_TRUE(source.isPaused());
  info->method("UnPause")->call(source, Json());
  EXPECT_TRUE(source.isPlaying());
  info->method("Stop")->call(source, Json());
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(SourceFixture, theCheckerReportsAClipNameThatIsNoFileStem) {
  std::vector<std::string> problems;
  source.clip = "../music";
  source.checkContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("../music"), std::string::npos);
}

}  // namespace
}  // namespace tw::testing
