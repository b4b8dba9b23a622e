// The audio service: voices for sources, volumes, and the frame's clock for the backend.
#include "engine/audio/audio_service.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/world/world.h"

namespace tw {
namespace {

// Content and code may hand in anything; NaN must not reach a device (it rejects the value
// and keeps the old one, or worse, mixes it).
float unitOr(float value, float fallback) {
  // NaN is tested first because std::clamp would hand it back unchanged. With a fallback of 0.5,
  // NaN gives 0.5, 1.7 gives 1 and -2 gives 0.
  if (std::isnan(value)) return fallback;
  return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

AudioService::AudioService() : backend_(std::make_unique<SilentAudioBackend>()) {}

// A source may outlive the service. With voice_ at 0 it no longer refers to a voice of the backend
// that is destroyed here.
AudioService::~AudioService() {
  for (auto& s : sources_)
    if (s) s->voice_ = 0;
}

void AudioService::setBackend(std::unique_ptr<AudioBackend> backend) {
  // Voices belong to the old backend; they go with it.
  for (auto& s : sources_)
    if (s) s->voice_ = 0;
  backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
  // The new backend has not been told the current volume, so it gets it before voices are bound.
  backend_->setListenerGain(listenerVolume_);
  for (auto& s : sources_)
    if (s) bindVoice(*s);
}

void AudioService::setListenerVolume(float volume) {
  listenerVolume_ = unitOr(volume, listenerVolume_);
  backend_->setListenerGain(listenerVolume_);
}

const AudioMixerGroup& AudioService::mixerGroup(std::string_view name) {
  auto it = groups_.find(name);
  // References into a std::map stay valid when other groups are added, so callers may hold on to
  // the result.
  if (it == groups_.end())
    it = groups_.emplace(std::string(name), AudioMixerGroup{std::string(name), 1}).first;
  return it->second;
}

void AudioService::setMixerGroupVolume(std::string_view name, float volume) {
  // Called so that the group exists, which means the find below cannot fail; the lookup is
  // repeated because mixerGroup() returns a const reference.
  mixerGroup(name);
  AudioMixerGroup& group = groups_.find(name)->second;
  group.volume = unitOr(volume, group.volume);
  // Sources in the group hear the change at once instead of at the end of the frame.
  for (auto& s : sources_)
    if (s && s->mixerGroup == name) pushSettings(*s, false);
}

float AudioService::mixerGroupVolume(std::string_view name) const {
  if (name.empty()) return 1;
  auto it = groups_.find(name);
  return it == groups_.end() ? 1.0f : it->second.volume;
}

VoiceSettings AudioService::settingsFor(const AudioSource& source) const {
  VoiceSettings v;
  // Source volume 0.5 in a group at 0.4 gives gain 0.2. The listener volume is left out because
  // the backend receives it separately; effectiveVolume() multiplies it in.
  v.gain = unitOr(source.volume, 0) * mixerGroupVolume(source.mixerGroup);
  // Zero and negative pitches end up at kMinPitch, so a voice's clock always moves forward.
  v.pitch = std::isnan(source.pitch)
                ? 1.0f
                : std::clamp(source.pitch, AudioSource::kMinPitch, AudioSource::kMaxPitch);
  v.loop = source.loop;
  return v;
}

float AudioService::effectiveVolume(const AudioSource& source) const {
  return listenerVolume_ * settingsFor(source).gain;
}

std::size_t AudioService::sourceCount() const {
  // Empty references stay in the list until the next attach or detach, so its size alone could be
  // too high.
  return static_cast<std::size_t>(
      std::count_if(sources_.begin(), sources_.end(), [](const auto& s) { return bool(s); }));
}

void AudioService::bindVoice(AudioSource& source) {
  source.voice_ = backend_->createVoice();
  // A new voice knows neither clip nor settings. Clearing both flags makes sync() send them even
  // though the source's fields have not changed.
  source.clipBound_ = false;
  source.settingsPushed_ = false;
  sync(source);
}

void AudioService::attach(AudioSource& source) {
  // A source keeps its voice while disabled, so enabling it again must not register it twice.
  if (source.voice_) return;
  sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [](const auto& s) { return !s; }),
                 sources_.end());
  sources_.emplace_back(&source);
  bindVoice(source);
}

void AudioService::detach(AudioSource& source) {
  if (source.voice_) backend_->destroyVoice(source.voice_);
  source.voice_ = 0;
  sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                [&](const auto& s) { return !s || s.get() == &source; }),
                 sources_.end());
}

void AudioService::pushSettings(AudioSource& source, bool force) {
  if (!source.voice_) return;
  const VoiceSettings wanted = settingsFor(source);
  // Spares the backend a call for each unchanged source every frame. The comparison is between
  // clamped values, so moving volume from 1.5 to 2 sends nothing. It also relies on settingsFor()
  // removing NaN, which never equals itself and would be sent again every time.
  if (!force && source.settingsPushed_ && wanted == source.pushed_) return;
  backend_->setSettings(source.voice_, wanted);
  source.pushed_ = wanted;
  source.settingsPushed_ = true;
}

void AudioService::sync(AudioSource& source) {
  if (!source.voice_) return;
  // The name comparison keeps the library from being asked every frame. The flag is needed as
  // well: loadedName_ starts out empty, so a source with no clip name would otherwise look bound
  // already.
  if (!source.clipBound_ || source.loadedName_ != source.clip) {
    source.loaded_ = library_.clip(source.clip);
    source.loadedName_ = source.clip;
    source.clipBound_ = true;
    backend_->setClip(source.voice_, source.loaded_);
  }
  pushSettings(source, false);
}

void AudioService::play(AudioSource& source) {
  if (!source.voice_) attach(source);
  // This must come before the backend's play, because binding a changed clip stops the voice.
  sync(source);
  backend_->play(source.voice_);
  World& world = source.world();
  // The trace records the source's own fields, before clamping and without the group volume.
  if (EventTrace* trace = world.trace())
    trace->record(world, "sound", &source.gameObject(),
                  {{"name", source.clip},
                   {"volume", source.volume},
                   {"pitch", source.pitch},
                   {"group", source.mixerGroup},
                   {"loop", source.loop}});
}

void AudioService::pause(AudioSource& source) {
  if (source.voice_) backend_->pause(source.voice_);
}

void AudioService::resume(AudioSource& source) {
  if (!source.voice_) return;
  // If the clip has changed since the pause, this stops the voice and the resume below does
  // nothing.
  sync(source);
  backend_->resume(source.voice_);
}

void AudioService::stop(AudioSource& source) {
  if (source.voice_) backend_->stop(source.voice_);
}

VoiceState AudioService::state(const AudioSource& source) const {
  return source.voice_ ? backend_->state(source.voice_) : VoiceState::Stopped;
}

double AudioService::position(const AudioSource& source) const {
  return source.voice_ ? backend_->position(source.voice_) : 0.0;
}

void AudioService::onFrameBegin(World& world) {
  // Real time: a paused game (time scale 0) does not freeze sounds already playing.
  backend_->advance(world.time().unscaledDeltaTime);
}

void AudioService::onFrameEnd(World&) {
  // Disabled sources keep their voices and are updated here too. A clip field changed during the
  // frame stops its voice at this point.
  for (auto& s : sources_)
    if (s) sync(*s);
}

}  // namespace tw
