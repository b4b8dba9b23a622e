// What actually makes (or pretends to make) the sound: voices that play clips.
//
// The audio service owns one backend and gives every enabled AudioSource one voice. The service
// works out the numbers (a voice's gain is source volume x mixer-group volume, already clamped
// to 0..1; the listener gain is the listener volume), the backend only applies them. Backends:
// SilentAudioBackend (the default, headless) and OpenAlBackend (engine/audio_openal, app only).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace tw {

class AudioClip;

// 0 is never a voice.
using VoiceId = std::uint32_t;

enum class VoiceState { Stopped, Playing, Paused };

struct VoiceSettings {
  float gain = 1;
  float pitch = 1;
  bool loop = false;

  friend bool operator==(const VoiceSettings&, const VoiceSettings&) = default;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;

  virtual VoiceId createVoice() = 0;
  virtual void destroyVoice(VoiceId voice) = 0;
  // Stops the voice and gives it a clip (null or empty: nothing to play).
  virtual void setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) = 0;
  virtual void setSettings(VoiceId voice, const VoiceSettings& settings) = 0;
  // From the start, also when playing or paused.
  virtual void play(VoiceId voice) = 0;
  virtual void pause(VoiceId voice) = 0;
  // Goes on from where a paused voice stopped; does nothing to a voice that is not paused.
  virtual void resume(VoiceId voice) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual VoiceState state(VoiceId voice) const = 0;
  // Seconds into the clip (clip time: at pitch 2 it runs twice as fast as real time).
  virtual double position(VoiceId voice) const = 0;

  virtual void setListenerGain(float gain) = 0;

  // Real seconds that passed since the last call; for backends that keep time themselves.
  // A device backend plays in real time on its own and ignores it.
  virtual void advance(double /*realSeconds*/) {}
};

}  // namespace tw
