// Silent voices: a clock per voice, advanced at the voice's pitch.
#include "engine/audio/silent_audio_backend.h"

#include <cmath>

namespace tw {

// Keeps time for voices without making sound. Each voice is a record of clip, settings, state and
// position, and only advance() moves a position forward. play() starts from 0 and pause() keeps
// the position, while stop(), a new clip or running out puts it back to 0. Calls with an unknown
// id change nothing, and queries then answer stopped, 0 or default settings.
VoiceId SilentAudioBackend::createVoice() {
  const VoiceId id = nextId_++;
  voices_.emplace(id, Voice{});
  return id;
}

void SilentAudioBackend::destroyVoice(VoiceId voice) { voices_.erase(voice); }

SilentAudioBackend::Voice* SilentAudioBackend::find(VoiceId voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

const SilentAudioBackend::Voice* SilentAudioBackend::find(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

void SilentAudioBackend::setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
  Voice* v = find(voice);
  if (!v) return;
  v->clip = std::move(clip);
  v->state = VoiceState::Stopped;
  v->position = 0;
}

void SilentAudioBackend::setSettings(VoiceId voice, const VoiceSettings& settings) {
  if (Voice* v = find(voice)) v->settings = settings;
}

void SilentAudioBackend::play(VoiceId voice) {
  Voice* v = find(voice);
  if (!v) return;
  v->position = 0;
  // A voice with nothing to play never enters Playing. advance() depends on this, since fmod with
  // a duration of 0 would turn the position into NaN.
  v->state = v->clip && v->clip->duration() > 0 ? VoiceState::Playing : VoiceState::Stopped;
}

void SilentAudioBackend::pause(VoiceId voice) {
  Voice* v = find(voice);
  if (v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void SilentAudioBackend::resume(VoiceId voice) {
  Voice* v = find(voice);
  if (v && v->state == VoiceState::Paused) v->state = VoiceState::Playing;
}

void SilentAudioBackend::stop(VoiceId voice) {
  Voice* v = find(voice);
  if (!v) return;
  v->state = VoiceState::Stopped;
  v->position = 0;
}

VoiceState SilentAudioBackend::state(VoiceId voice) const {
  const Voice* v = find(voice);
  return v ? v->state : VoiceState::Stopped;
}

double SilentAudioBackend::position(VoiceId voice) const {
  const Voice* v = find(voice);
  return v ? v->position : 0.0;
}

VoiceSettings SilentAudioBackend::settings(VoiceId voice) const {
  const Voice* v = find(voice);
  return v ? v->settings : VoiceSettings{};
}

void SilentAudioBackend::advance(double realSeconds) {
  // Written as a negation so that NaN is turned away along with zero and negative times.
  if (!(realSeconds > 0)) return;
  // Frame times are sums of 1/60 s; without the tolerance a clip of exactly N frames would play
  // one frame too long.
  constexpr double kEpsilon = 1e-9;
  for (auto& [id, v] : voices_) {
    if (v.state != VoiceState::Playing) continue;
    const double duration = v.clip ? v.clip->duration() : 0.0;
    // Position is clip time: half a second at pitch 2 moves it by 1 second.
    v.position += realSeconds * v.settings.pitch;
    if (v.settings.loop) {
      // The overshoot carries into the next lap: a 1 second clip at 0.9 that advances 0.3 reaches
      // 1.2 and goes on from 0.2. A step longer than several laps works the same way.
      v.position = std::fmod(v.position, duration);
      // A remainder within the tolerance of the end counts as a finished lap.
      if (v.position >= duration - kEpsilon) v.position = 0;
    } else if (v.position >= duration - kEpsilon) {
      v.state = VoiceState::Stopped;
      v.position = 0;
    }
  }
}

}  // namespace tw
