// The OpenAL backend, checked by what it renders: a loopback device mixes on demand, so a test
// reads the samples a played clip produces, frame for frame, with no sound card and no waiting.
#include "engine/audio_openal/openal_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio_openal/audio_output.h"
#include "engine/platform/log.h"
#include "engine/world/world.h"

namespace tw::testing {
namespace {

// At 441 Hz this rate gives exactly 100 samples per cycle, and a 0.1 s clip is 4410 frames. The
// frame counts in the tests below are worked out from these two numbers.
constexpr int kRate = 44100;
// The device dithers its 16-bit output, so equal mixes may differ by a least significant bit
// or two; a wrong gain differs by thousands.
constexpr int kToleranceLsb = 3;

// At the device's own rate so no resampling blurs the comparison. 0.1 s, 441 Hz.
AudioClip tone(std::string name, int frames = kRate / 10, int channels = 1) {
  // Samples are interleaved, so a stereo clip needs two values per frame: 4410 frames become 8820
  // values.
  std::vector<std::int16_t> s(static_cast<std::size_t>(frames * channels));
  for (int i = 0; i < frames; ++i) {
    // The amplitude of 16000 stays well inside the 16-bit range. The first crest is at i = 25, a
    // quarter of the 100-sample cycle, where the sine is 1 and the sample is about 16000.
    const auto v = static_cast<std::int16_t>(16000 * std::sin(2 * M_PI * 441.0 * i / kRate));
    if (channels == 1) {
      s[static_cast<std::size_t>(i)] = v;
    } else {
      s[static_cast<std::size_t>(2 * i)] = v;  // left only
      s[static_cast<std::size_t>(2 * i + 1)] = 0;
    }
  }
  return AudioClip(std::move(name), kRate, channels, std::move(s));
}

// Returns the largest absolute sample, or 0 when there is nothing to look at. In interleaved
// stereo output, `from` picks the channel and a `step` of 2 stays on it: (0, 2) reads the left
// samples, (1, 2) the right. Each sample is widened to int first, so that the absolute value of
// -32768 fits.
int peak(const std::vector<std::int16_t>& samples, std::size_t from = 0, std::size_t step = 1) {
  int p = 0;
  for (std::size_t i = from; i < samples.size(); i += step) p = std::max(p, std::abs(int(samples[i])));
  return p;
}

// Members are built in the order they are declared, and the references all point into `world`, so
// it has to stay first. `al` is only a borrowed pointer: the audio service owns the backend, and
// the pointer dangles as soon as another backend is set.
struct LoopbackFixture : ::testing::Test {
  World world;
  AudioService& audio = world.ensureService<AudioService>();
  OpenAlBackend* al = nullptr;
  GameObject& object = world.createObject("Sounds");
  AudioSource& source = object.addComponent<AudioSource>();

  void SetUp() override {
    auto loopback = OpenAlBackend::openLoopback(kRate);
    // A fatal failure in SetUp keeps the test body from running, so no test gets to use a null
    // `al`.
    ASSERT_NE(loopback, nullptr) << "OpenAL Soft's loopback device is missing";
    // The raw pointer is taken before the move, since `loopback` is empty afterwards.
    al = loopback.get();
    audio.setBackend(std::move(loopback));
    audio.library().add(tone("tone"));
    audio.library().add(tone("left", kRate / 10, 2));
    source.setClip("tone");
  }
  // Plays the source from the start and renders `frames` frames.
  std::vector<std::int16_t> playAndRender(int frames = 2048) {
    // Nothing is mixed until render asks for it, so the first rendered frame is the first frame of
    // this play.
    source.play();
    return al->render(frames);
  }
};

// One combination of the three volumes that are multiplied together. `what` becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct GainCase {
  const char* what;
  float source;
  float group;
  float listener;
};

// Lets GoogleTest print a failing case by its name instead of dumping its bytes.
std::ostream& operator<<(std::ostream& os, const GainCase& c) { return os << c.what; }

class GainFixture : public LoopbackFixture, public ::testing::WithParamInterface<GainCase> {};

TEST_P(GainFixture, aPlayedClipRendersAtSourceTimesGroupTimesListenerVolume) {
  // Rendered at the default volumes, this is the full-level signal that the scaled play is
  // compared with, sample by sample.
  const std::vector<std::int16_t> reference = playAndRender();
  ASSERT_GT(peak(reference), 4000) << "the reference play is not silent";
  // Stopping here makes the second play begin at the clip's first frame too, so index i means the
  // same moment in both renders.
  source.stop();

  const GainCase& c = GetParam();
  // All the volumes are set before the second play, because the comparison starts at the very
  // first frame and leaves no room for a gain that is still changing.
  source.volume = c.source;
  source.mixerGroup = "Effects";
  audio.setMixerGroupVolume("Effects", c.group);
  audio.setListenerVolume(c.listener);
  const std::vector<std::int16_t> scaled = playAndRender();
  // For the "composed" case this is 0.8 * 0.5 * 0.5 = 0.2, so a reference sample of 10000 must
  // come out as 2000, give or take the tolerance. Leaving out any one of the three factors would
  // miss by far more.
  const float factor = c.source * c.group * c.listener;
  int worst = 0;
  for (std::size_t i = 0; i < reference.size(); ++i)
    worst = std::max(worst, int(std::lround(std::abs(scaled[i] - factor * reference[i]))));
  EXPECT_LE(worst, kToleranceLsb) << "factor " << factor;
}

// The first two cases change one volume alone and "composed" changes all three. "muted_group" has
// factor 0, so every sample must be within the tolerance of zero.
INSTANTIATE_TEST_SUITE_P(Gains, GainFixture,
                         ::testing::Values(GainCase{"half_source", 0.5f, 1, 1},
                                           GainCase{"quarter_group", 1, 0.25f, 1},
                                           GainCase{"composed", 0.8f, 0.5f, 0.5f},
                                           GainCase{"muted_group", 1, 0, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(LoopbackFixture, listenerVolumeZeroRendersSilenceAndOneBringsTheSoundBack) {
  // The three renders below add up to 4352 frames, just short of the clip's 4410. Looping keeps
  // the result from depending on that narrow margin.
  source.loop = true;
  audio.setListenerVolume(0);
  EXPECT_LE(peak(playAndRender()), 1);
  audio.setListenerVolume(1);
  al->render(256);  // the device eases into a new gain over its first mix
  EXPECT_GT(peak(al->render(2048)), 4000);
}

TEST_F(LoopbackFixture, aClipStopsOnceItsSamplesAreRenderedAndALoopDoesNot) {
  const int clipFrames = kRate / 10;
  // Half of 4410 frames is 2205, or 0.05 s at this rate, which is the time expected below.
  playAndRender(clipFrames / 2);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.05, 0.01);
  // This brings the total to 5434 frames, 1024 past the end of the clip, so the source must have
  // noticed that its samples ran out.
  al->render(clipFrames / 2 + 1024);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_LE(peak(al->render(1024)), 1) << "nothing after the end";

  source.loop = true;
  // Three clip lengths are 13230 frames. A source that did not loop would have gone quiet after
  // the first 4410.
  playAndRender(clipFrames * 3);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_GT(peak(al->render(1024)), 4000);
}

TEST_F(LoopbackFixture, pitchTwoPlaysTheClipInHalfTheTime) {
  source.pitch = 2;
  const int clipFrames = kRate / 10;
  // At pitch 2 each output frame uses up two clip frames, so the 4410 frames last 2205. Stopping
  // at 1693 leaves the source playing, and the next 1024 bring the total to 2717, past the end.
  playAndRender(clipFrames / 2 - 512);
  EXPECT_TRUE(source.isPlaying());
  al->render(1024);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(LoopbackFixture, aPausedSourceIsSilentAndUnPauseGoesOnWhereItStopped) {
  playAndRender(1024);
  source.pause();
  EXPECT_TRUE(source.isPaused());
  const double held = source.time();
  // The check starts at sample 512, so a short tail of sound right after the pause does not count
  // against it.
  EXPECT_LE(peak(al->render(1024), 512), 1);
  EXPECT_DOUBLE_EQ(source.time(), held);
  source.unPause();
  EXPECT_TRUE(source.isPlaying());
  // Only 1024 clip frames were heard before the pause, so most of the clip is left to be heard
  // here.
  EXPECT_GT(peak(al->render(1024)), 4000);
  EXPECT_GT(source.time(), held);
}

TEST_F(LoopbackFixture, playingAgainStartsOverFromTheFirstSample) {
  const auto first = playAndRender(1024);
  // The source is now at frame 2024 and still playing when play is called again. Had it gone on
  // from there, it would be 24 samples into a 100-sample cycle, about a quarter cycle off, and the
  // comparison would fail by thousands.
  al->render(1000);
  const auto again = playAndRender(1024);
  int worst = 0;
  for (std::size_t i = 0; i < first.size(); ++i) worst = std::max(worst, std::abs(first[i] - again[i]));
  EXPECT_LE(worst, kToleranceLsb);
}

TEST_F(LoopbackFixture, aStereoClipKeepsItsChannelsApart) {
  source.setClip("left");
  const auto out = playAndRender();
  // Rendered frames are interleaved: even indexes are left and odd ones right. The clip's right
  // channel is all zeros, so anything above dither there has leaked over from the left.
  EXPECT_GT(peak(out, 0, 2), 8000) << "left";
  EXPECT_LE(peak(out, 1, 2), 1) << "right";
}

TEST_F(LoopbackFixture, sourcesShareOneBufferPerClipAndGiveBackTheirVoices) {
  GameObject& other = world.createObject("Other");
  AudioSource& second = other.addComponent<AudioSource>();
  second.setClip("tone");
  source.play();
  second.play();
  // Both sources name the same clip, so its samples are loaded once, while each playing source
  // needs a voice of its own.
  EXPECT_EQ(al->bufferCount(), 1u);
  EXPECT_EQ(al->voiceCount(), 2u);
  world.destroy(other);
  // The voice is counted only after a step, by which time the destroyed object's source must have
  // given it back.
  world.step(1.0 / 60);
  EXPECT_EQ(al->voiceCount(), 1u);
}

TEST_F(LoopbackFixture, swappingTheBackendWhilePlayingReleasesTheDeviceCleanly) {
  source.loop = true;
  playAndRender(512);
  audio.setBackend(nullptr);  // the loopback device and its sources and buffers go here
  // The backend `al` pointed to no longer exists, so the pointer is cleared to keep it from being
  // used.
  al = nullptr;
  EXPECT_FALSE(source.isPlaying());
  // Playing must still work with the device gone: the source reports that it plays although no
  // OpenAL backend is set.
  source.play();
  EXPECT_TRUE(source.isPlaying());
  // A fresh device opens after the old one closed.
  auto again = OpenAlBackend::openLoopback(kRate);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->voiceCount(), 0u);
}

TEST_F(LoopbackFixture, twoDevicesAtOnceDoNotMixIntoEachOther) {
  auto quiet = OpenAlBackend::openLoopback(kRate);
  ASSERT_NE(quiet, nullptr);
  const VoiceId v = quiet->createVoice();  // made current last; the service's calls must switch back
  source.loop = true;
  EXPECT_GT(peak(playAndRender()), 4000);
  EXPECT_LE(peak(quiet->render(2048)), 1);
  // The voice belongs to `quiet`, not to the service's device, so it is given back to the backend
  // that created it.
  quiet->destroyVoice(v);
}

TEST(OpenAlDevice, aDeviceThatCannotBeOpenedFallsBackToSilenceWithOneLogLine) {
  EXPECT_EQ(OpenAlBackend::openDevice("thumbworks: no such device"), nullptr);
  // The capture starts after the direct openDevice call, so the single line counted below comes
  // from openAudioOutput alone.
  LogCapture log;
  std::unique_ptr<AudioBackend> backend = openAudioOutput("thumbworks: no such device");
  ASSERT_NE(backend, nullptr);
  EXPECT_EQ(backend->name(), "silent");
  EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
  EXPECT_TRUE(log.contains("no such device"));

  // The game goes on with the fallback: sources still keep time.
  World world;
  AudioService& audio = world.ensureService<AudioService>();
  audio.setBackend(std::move(backend));
  audio.library().add(tone("tone"));
  AudioSource& s = world.createObject("S").addComponent<AudioSource>();
  s.setClip("tone");
  s.play();
  EXPECT_TRUE(s.isPlaying());
  // Seven steps of 1/60 s make about 0.117 s. Six would land right on the clip's 0.1 s length,
  // where rounding could decide the result.
  for (int i = 0; i < 7; ++i) world.step(1.0 / 60);
  EXPECT_FALSE(s.isPlaying());
}

TEST(OpenAlDevice, theNullDriverServesAsTheDefaultDeviceHeadless) {
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  // The null check comes first because a std::string cannot be built from a null pointer. Without
  // the null driver the default device depends on the machine, so the test is skipped.
  if (!drivers || std::string(drivers) != "null") GTEST_SKIP() << "needs ALSOFT_DRIVERS=null (ctest sets it)";
  LogCapture log;
  std::unique_ptr<AudioBackend> backend = openAudioOutput();
  EXPECT_EQ(backend->name(), "openal");
  // Opening the default device without trouble must log nothing at all.
  EXPECT_EQ(log.text(), "");
}

}  // namespace
}  // namespace tw::testing
