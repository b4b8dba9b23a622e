// OpenAL Soft voices. Each call makes this backend's context current first, so two backends
// (a test's loopback device beside another) never write into each other's context.
#include "engine/audio_openal/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/platform/log.h"

namespace tw {

// Owns the device, the context and every source and buffer made in it. Keeping them here lets the
// header do without AL types.
struct OpenAlBackend::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  // Set by openLoopback once create has succeeded; null for ordinary devices, which is why render
  // checks `loopback` before calling it.
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  std::string deviceName;

  struct Buffer {
    ALuint id = 0;
    std::shared_ptr<const AudioClip> clip;  // kept so the key stays unique while the buffer lives
  };
  // Voices playing the same clip share one buffer. An entry stays until the backend goes, even
  // when no voice uses the clip any more.
  std::unordered_map<const AudioClip*, Buffer> buffers;

  struct Voice {
    ALuint source = 0;  // 0: AL had no source left; the voice stays silent
    bool hasBuffer = false;
  };
  std::unordered_map<VoiceId, Voice> voices;
  // Counts up and is not turned back when a voice is destroyed, so a stale id finds no voice
  // instead of somebody else's.
  VoiceId nextId = 1;
  bool warnedNoSources = false;

  // Also runs for an Impl whose context could not be created; then there is only the device to
  // close.
  ~Impl() {
    if (!context) {
      if (device) alcCloseDevice(device);
      return;
    }
    makeCurrent();
    // Sources first: a buffer still attached to a source cannot be deleted.
    for (auto& [id, v] : voices)
      if (v.source) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
      }
    for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.id);
    // A context must not be current while it is destroyed, and the device can close only after its
    // contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
  }

  // Null when the device takes no context; the device is closed then.
  static std::unique_ptr<Impl> create(ALCdevice* device, bool loopback, const ALCint* attributes) {
    // From here the Impl owns the device. When the context fails, returning null destroys the Impl
    // and thereby closes the device, so callers must not close it again.
    auto impl = std::make_unique<Impl>();
    impl->device = device;
    impl->loopback = loopback;
    impl->context = alcCreateContext(device, attributes);
    if (!impl->context) return nullptr;
    impl->makeCurrent();
    if (const ALCchar* n = alcGetString(device, ALC_DEVICE_SPECIFIER)) impl->deviceName = n;
    alListenerf(AL_GAIN, 1.0f);
    return impl;
  }

  // AL calls act on whichever context is current, so this has to come before them. The comparison
  // skips a needless switch.
  void makeCurrent() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  // Returns 0 both for an unknown id and for a voice that got no source, so callers need one test.
  // For a known voice it also makes the context current, which lets them issue AL calls straight
  // away.
  ALuint source(VoiceId id) const {
    auto it = voices.find(id);
    if (it == voices.end()) return 0;
    makeCurrent();
    return it->second.source;
  }

  // 0 when the clip has nothing to play or AL refused the buffer.
  ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->empty()) return 0;
    if (auto it = buffers.find(clip.get()); it != buffers.end()) return it->second.id;
    // AL keeps an error until it is read. Clearing it here makes the check below speak of
    // alGenBuffers alone.
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) {
      logWarning("audio: no buffer for clip \"" + clip->name() + "\"");
      return 0;
    }
    const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto bytes = static_cast<ALsizei>(clip->samples().size() * sizeof(std::int16_t));
    // AL copies the samples during this call; the size is in bytes, two per sample.
    alBufferData(id, format, clip->samples().data(), bytes, clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
      logWarning("audio: clip \"" + clip->name() + "\" was refused by the device");
      // Nothing is cached after a refusal, so the next setClip with this clip tries again.
      alDeleteBuffers(1, &id);
      return 0;
    }
    buffers.emplace(clip.get(), Buffer{id, clip});
    return id;
  }
};

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlBackend::~OpenAlBackend() = default;

// Ownership of the device passes to Impl::create, which explains why a failure there needs no
// close here.
std::unique_ptr<OpenAlBackend> OpenAlBackend::openDevice(const char* deviceName) {
  ALCdevice* device = alcOpenDevice(deviceName);
  if (!device) return nullptr;
  auto impl = Impl::create(device, false, nullptr);
  if (!impl) return nullptr;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::openLoopback(int sampleRate) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  // Extension functions are looked up at run time; a missing one ends the attempt before any
  // device is opened.
  auto open =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  if (!open || !render || !supported) return nullptr;
  ALCdevice* device = open(nullptr);
  if (!device) return nullptr;
  if (!supported(device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
    // No Impl owns the device yet, so this path has to close it itself.
    alcCloseDevice(device);
    return nullptr;
  }
  // No HRTF and no limiter: what the tests read back is the plain mix.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT,
                               ALC_FALSE,
                               0};
  auto impl = Impl::create(device, true, attributes);
  if (!impl) return nullptr;
  impl->renderSamples = render;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

const std::string& OpenAlBackend::deviceName() const { return impl_->deviceName; }

bool OpenAlBackend::isLoopback() const { return impl_->loopback; }

std::vector<std::int16_t> OpenAlBackend::render(int frames) {
  if (!impl_->loopback || frames <= 0) return {};
  // Two values per frame, matching the 16-bit stereo format requested in openLoopback: 441 frames
  // give 882 values. Rendering also advances the voices, so successive calls return successive
  // stretches of the mix.
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  impl_->makeCurrent();
  impl_->renderSamples(impl_->device, out.data(), frames);
  return out;
}

// Returns a usable id even when AL has no source left. Later calls on such a voice do nothing, and
// its state reads as Stopped.
VoiceId OpenAlBackend::createVoice() {
  impl_->makeCurrent();
  alGetError();
  Impl::Voice v;
  alGenSources(1, &v.source);
  if (alGetError() != AL_NO_ERROR) {
    v.source = 0;
    // Warns once per backend, not once per silent voice.
    if (!impl_->warnedNoSources) logWarning("audio: the device has no more sources; some sounds stay silent");
    impl_->warnedNoSources = true;
  } else {
    // Interface sounds: at the listener, never attenuated or panned by distance.
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v.source, AL_POSITION, 0, 0, 0);
    alSourcef(v.source, AL_ROLLOFF_FACTOR, 0);
  }
  const VoiceId id = impl_->nextId++;
  impl_->voices.emplace(id, v);
  return id;
}

// An unknown id is ignored, so destroying a voice twice is harmless. The clip's buffer stays
// cached for other voices.
void OpenAlBackend::destroyVoice(VoiceId voice) {
  auto it = impl_->voices.find(voice);
  if (it == impl_->voices.end()) return;
  if (it->second.source) {
    impl_->makeCurrent();
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
  }
  impl_->voices.erase(it);
}

void OpenAlBackend::setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
  auto it = impl_->voices.find(voice);
  if (it == impl_->voices.end() || !it->second.source) return;
  impl_->makeCurrent();
  const ALuint source = it->second.source;
  // AL refuses to change the buffer of a playing or paused source, so the stop must come first.
  alSourceStop(source);
  const ALuint buffer = impl_->bufferFor(clip);
  // Buffer 0 detaches the previous clip, so after a null, empty or refused clip the voice has
  // nothing left to play.
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  it->second.hasBuffer = buffer != 0;
}

// These values live on the AL source and therefore survive a change of clip.
void OpenAlBackend::setSettings(VoiceId voice, const VoiceSettings& settings) {
  const ALuint source = impl_->source(voice);
  if (!source) return;
  alSourcef(source, AL_GAIN, settings.gain);
  alSourcef(source, AL_PITCH, settings.pitch);
  alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::play(VoiceId voice) {
  auto it = impl_->voices.find(voice);
  if (it == impl_->voices.end() || !it->second.source) return;
  impl_->makeCurrent();
  // Stopping first makes a paused source start over instead of resuming.
  alSourceStop(it->second.source);
  if (it->second.hasBuffer) alSourcePlay(it->second.source);
}

void OpenAlBackend::pause(VoiceId voice) {
  if (const ALuint source = impl_->source(voice); source && state(voice) == VoiceState::Playing)
    alSourcePause(source);
}

// The state test matters: alSourcePlay on a playing source would start it over, and on a stopped
// one would begin it anew.
void OpenAlBackend::resume(VoiceId voice) {
  if (const ALuint source = impl_->source(voice); source && state(voice) == VoiceState::Paused)
    alSourcePlay(source);
}

void OpenAlBackend::stop(VoiceId voice) {
  if (const ALuint source = impl_->source(voice)) alSourceStop(source);
}

// A source that has not been played yet is in AL's initial state, which is reported as Stopped
// too.
VoiceState OpenAlBackend::state(VoiceId voice) const {
  const ALuint source = impl_->source(voice);
  if (!source) return VoiceState::Stopped;
  ALint s = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &s);
  if (s == AL_PLAYING) return VoiceState::Playing;
  if (s == AL_PAUSED) return VoiceState::Paused;
  return VoiceState::Stopped;
}

// Seconds into the clip, or 0 for a voice without a source.
double OpenAlBackend::position(VoiceId voice) const {
  const ALuint source = impl_->source(voice);
  if (!source) return 0;
  ALfloat seconds = 0;
  alGetSourcef(source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

// Scales all voices of this backend together, on top of each voice's own gain.
void OpenAlBackend::setListenerGain(float gain) {
  impl_->makeCurrent();
  alListenerf(AL_GAIN, gain);
}

std::size_t OpenAlBackend::voiceCount() const { return impl_->voices.size(); }

std::size_t OpenAlBackend::bufferCount() const { return impl_->buffers.size(); }

}  // namespace tw
