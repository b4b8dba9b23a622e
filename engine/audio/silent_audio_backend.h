// The headless backend: no output, but voices keep time exactly as a device would play them,
// so game code sees isPlaying() turn false when a clip has run out (duration / pitch), also
// in tests and the simulator. Time comes from advance(), which the audio service calls with
// each frame's real (unscaled) time.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

namespace tw {

class SilentAudioBackend final : public AudioBackend {
 public:
  std::string_view name() const override { return "silent"; }

  VoiceId createVoice() override;
  void destroyVoice(VoiceId voice) override;
  void setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) override;
  void setSettings(VoiceId voice, const VoiceSettings& settings) override;
  void play(VoiceId voice) override;
  void pause(VoiceId voice) override;
  void resume(VoiceId voice) override;
  void stop(VoiceId voice) override;
  VoiceState state(VoiceId voice) const override;
  double position(VoiceId voice) const override;
  void setListenerGain(float gain) override { listenerGain_ = gain; }
  void advance(double realSeconds) override;

  // What a device would have been told, for tests and tools.
  float listenerGain() const { return listenerGain_; }
  VoiceSettings settings(VoiceId voice) const;
  std::size_t voiceCount() const { return voices_.size(); }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    VoiceSettings settings;
    VoiceState state = VoiceState::Stopped;
    double position = 0;
  };
  Voice* find(VoiceId voice);
  const Voice* find(VoiceId voice) const;

  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId nextId_ = 1;
  float listenerGain_ = 1;
};

}  // namespace tw
