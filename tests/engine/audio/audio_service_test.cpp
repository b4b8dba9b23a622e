// The audio service: listener volume x group volume x source volume, clamping, and swapping
// the backend under sources that already exist.
#include "engine/audio/audio_service.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/world/world.h"
#include "wav_bytes.h"

namespace tw::testing {
namespace {

// Checks how an AudioService combines volumes and hands them to its backend, first through a table
// of cases and then through single scenarios. Volumes are set on the source's fields and on the
// service; a world step or a service setter carries them to the voices, where the tests read them
// back. Group and source volume end up in the voice's gain, while the listener volume goes to the
// backend separately. Most checks read the silent backend, and a recording one takes its place
// where the swap itself is tested.
struct VolumeCase {
  const char* what;
  float listener;
  float group;
  float source;
  float expectedGain;      // what the voice is given: group x source
  float expectedListener;  // what the listener is given
};

std::ostream& operator<<(std::ostream& os, const VolumeCase& c) { return os << c.what; }

class VolumeFixture : public ::testing::TestWithParam<VolumeCase> {
 protected:
  // The references below point into this world, so it has to be declared, and thus constructed,
  // before them.
  World world;
  AudioService& audio = world.ensureService<AudioService>();
  AudioSource& source = world.createObject("S").addComponent<AudioSource>();
  // The cast is unchecked and holds only while the silent backend is installed; a test that swaps
  // the backend must not call this afterwards.
  SilentAudioBackend& silent() { return static_cast<SilentAudioBackend&>(audio.backend()); }
};

TEST_P(VolumeFixture, listenerGroupAndSourceVolumesMultiplyEachClampedToZeroToOne) {
  const VolumeCase& c = GetParam();
  source.mixerGroup = "Effects";
  source.volume = c.source;
  audio.setMixerGroupVolume("Effects", c.group);
  audio.setListenerVolume(c.listener);
  // source.volume and source.mixerGroup are plain fields, so a step is needed before the voice
  // shows them.
  world.step(1.0 / 60);
  EXPECT_FLOAT_EQ(silent().settings(source.voice()).gain, c.expectedGain);
  EXPECT_FLOAT_EQ(silent().listenerGain(), c.expectedListener);
  EXPECT_FLOAT_EQ(audio.effectiveVolume(source), c.expectedGain * c.expectedListener);
}

// "all halves" gives the voice 0.5 x 0.5 = 0.25 and the listener 0.5, so 0.125 is heard. "below
// zero" shows why each factor is clamped before multiplying: -0.5 x -2 would otherwise be 1, full
// volume, instead of 0.
INSTANTIATE_TEST_SUITE_P(Volumes, VolumeFixture,
                         ::testing::Values(VolumeCase{"all full", 1, 1, 1, 1, 1},
                                           VolumeCase{"all halves", 0.5f, 0.5f, 0.5f, 0.25f, 0.5f},
                                           VolumeCase{"muted listener", 0, 1, 0.8f, 0.8f, 0},
                                           VolumeCase{"muted group", 1, 0, 0.8f, 0, 1},
                                           VolumeCase{"above one", 3, 2, 1.5f, 1, 1},
                                           VolumeCase{"below zero", -1, -0.5f, -2, 0, 0},
                                           VolumeCase{"a played effect", 1, 0.9f, 0.75f, 0.675f, 1}),
                         [](const auto& info) { return caseName(info.param.what); });

struct ServiceFixture : ::testing::Test {
  World world;
  AudioService& audio = world.ensureService<AudioService>();
  GameObject& object = world.createObject("Sounds");
  SilentAudioBackend& silent() { return static_cast<SilentAudioBackend&>(audio.backend()); }
};

TEST_F(ServiceFixture, aGroupVolumeReachesEverySourceOfThatGroupAtOnceAndNoOther) {
  AudioSource& a = object.addComponent<AudioSource>();
  AudioSource& b = object.addComponent<AudioSource>();
  AudioSource& other = object.addComponent<AudioSource>();
  a.mixerGroup = b.mixerGroup = "Effects";
  other.mixerGroup = "Music";
  world.step(1.0 / 60);
  // No step follows, so the new gain has to reach the voices within this call.
  audio.setMixerGroupVolume("Effects", 0.3f);
  EXPECT_FLOAT_EQ(silent().settings(a.voice()).gain, 0.3f);
  EXPECT_FLOAT_EQ(silent().settings(b.voice()).gain, 0.3f);
  EXPECT_FLOAT_EQ(silent().settings(other.voice()).gain, 1.0f);
  EXPECT_FLOAT_EQ(audio.mixerGroupVolume("Music"), 1.0f);
  // Asking for a group that was never set up gives full volume.
  EXPECT_FLOAT_EQ(audio.mixerGroupVolume("never named"), 1.0f);
  EXPECT_EQ(audio.mixerGroup("Effects").name, "Effects");
}

TEST_F(ServiceFixture, aNotANumberVolumeChangesNothingInsteadOfReachingTheDevice) {
  audio.setListenerVolume(0.4f);
  // NaN fails every ordered comparison, so an ordinary clamp would let it through; the setter has
  // to keep the 0.4.
  audio.setListenerVolume(std::nanf(""));
  EXPECT_FLOAT_EQ(audio.listenerVolume(), 0.4f);
  audio.setMixerGroupVolume("Effects", 0.6f);
  audio.setMixerGroupVolume("Effects", std::nanf(""));
  EXPECT_FLOAT_EQ(audio.mixerGroupVolume("Effects"), 0.6f);
  AudioSource& s = object.addComponent<AudioSource>();
  // A plain field cannot refuse the value, so it is replaced on the way to the voice, which then
  // gets gain 0.
  s.volume = std::nanf("");
  world.step(1.0 / 60);
  EXPECT_FLOAT_EQ(silent().settings(s.voice()).gain, 0.0f);
}

// Stands in for a device backend and records what it was told.
class RecordingBackend final : public AudioBackend {
 public:
  std::string_view name() const override { return "recording"; }
  // Counts up before returning, so the first voice is 1 and created is also the latest id.
  VoiceId createVoice() override { return ++created; }
  void destroyVoice(VoiceId) override { ++destroyed; }
  void setClip(VoiceId, std::shared_ptr<const AudioClip> c) override { clip = std::move(c); }
  void setSettings(VoiceId, const VoiceSettings& s) override { settings = s; }
  void play(VoiceId) override { ++plays; }
  void pause(VoiceId) override {}
  void resume(VoiceId) override {}
  void stop(VoiceId) override {}
  VoiceState state(VoiceId) const override { return VoiceState::Stopped; }
  double position(VoiceId) const override { return 0; }
  void setListenerGain(float g) override { listener = g; }

  VoiceId created = 0;
  int destroyed = 0;
  int plays = 0;
  // Starts outside the 0 to 1 range, so a listener gain that was never passed on cannot look like
  // a real one.
  float listener = -1;
  VoiceSettings settings;
  std::shared_ptr<const AudioClip> clip;
};

TEST_F(ServiceFixture, aNewBackendTakesOverTheSourcesThatAlreadyExistAndTheListenerVolume) {
  audio.library().add(toneClip("Pop", 100));
  AudioSource& s = object.addComponent<AudioSource>();
  s.setClip("Pop");
  s.volume = 0.7f;
  s.play();
  audio.setListenerVolume(0.5f);

  auto owned = std::make_unique<RecordingBackend>();
  // Taken before the move: the service owns the backend from then on, and this reference is good
  // only until it is replaced.
  RecordingBackend& backend = *owned;
  audio.setBackend(std::move(owned));
  // No step runs between the swap and these checks, so the voice, clip, gain and listener volume
  // must all be handed over inside setBackend.
  EXPECT_EQ(backend.created, 1u);
  EXPECT_EQ(s.voice(), 1u);
  ASSERT_NE(backend.clip, nullptr);
  EXPECT_EQ(backend.clip->name(), "Pop");
  EXPECT_FLOAT_EQ(backend.settings.gain, 0.7f);
  EXPECT_FLOAT_EQ(backend.listener, 0.5f);
  s.play();
  // The play() made before the swap is not repeated on the new backend; otherwise this would be 2.
  EXPECT_EQ(backend.plays, 1);

  world.destroy(object);
  world.step(1.0 / 60);
  EXPECT_EQ(backend.destroyed, 1);
}

TEST_F(ServiceFixture, aNullBackendPutsTheSilentOneBack) {
  // Another backend goes in first, since with the silent one still in place the null call could do
  // nothing and pass.
  audio.setBackend(std::make_unique<RecordingBackend>());
  audio.setBackend(nullptr);
  EXPECT_EQ(audio.backend().name(), "silent");
}

TEST_F(ServiceFixture, sourcesFindTheServiceWithoutAnySetUpAndItOutlivesThemAtTeardown) {
  // A separate world, because the fixture's own already has the service from ensureService.
  auto w = std::make_unique<World>();
  AudioSource& s = w->createObject("A").addComponent<AudioSource>();
  AudioService* service = w->service<AudioService>();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->sourceCount(), 1u);
  // Looping keeps the sound playing up to the teardown.
  s.loop = true;
  s.play();
  w.reset();  // sources are destroyed before the service; nothing dangles
}

}  // namespace
}  // namespace tw::testing
