// Sound output through OpenAL Soft: one AL buffer per clip, one AL source per voice.
//
// Voices are 2D (relative to the listener, no distance attenuation): the game's sounds are
// interface sounds, not placed in the world. A voice's gain, pitch and loop flag map onto the AL
// source, the listener gain onto the AL listener. Everything AL made is released when the
// backend goes. Depends on engine_audio; the OpenAL headers stay inside the .cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace tw {

class OpenAlBackend final : public AudioBackend {
 public:
  // The system's default output (or the named device); null when it cannot be opened, for
  // example on a machine without a sound card.
  static std::unique_ptr<OpenAlBackend> openDevice(const char* deviceName = nullptr);
  // A device that makes sound only when render() asks, 16-bit stereo at `sampleRate`: for
  // tests that check the samples themselves. Null when the loopback extension is missing.
  static std::unique_ptr<OpenAlBackend> openLoopback(int sampleRate = 44100);

  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  std::string_view name() const override { return "openal"; }
  const std::string& deviceName() const;
  bool isLoopback() const;
  // Loopback devices only: mixes the next `frames` frames, interleaved left/right.
  std::vector<std::int16_t> render(int frames);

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
  void setListenerGain(float gain) override;

  std::size_t voiceCount() const;
  std::size_t bufferCount() const;

 private:
  struct Impl;
  explicit OpenAlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw
