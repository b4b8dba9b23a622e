// The world's sound: the listener volume, the mixer groups, the clip library and the backend
// that every AudioSource plays through.
//
// Made on first use (world.ensureService<AudioService>()) with the silent backend; the app
// installs the device backend with setBackend. Sources register themselves while enabled.
//
// Time: sounds run on the frame's unscaled (real) time. A time scale of 0 freezes the game, not
// what is already playing; code that wants music quiet during a pause pauses it itself.
//
// Volumes: what a source is heard at is listener volume x group volume x source volume, each
// clamped to 0..1. A source's field changes (volume, pitch, loop, clip) reach the backend when
// it is played and otherwise at the end of the frame.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_library.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/world/lifetime.h"
#include "engine/world/world_service.h"

namespace tw {

class AudioSource;

class AudioService final : public WorldService {
 public:
  AudioService();
  ~AudioService() override;

  // Null puts the silent backend back. Sources keep their clips and settings but stop.
  void setBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  const AudioBackend& backend() const { return *backend_; }

  void setListenerVolume(float volume);
  float listenerVolume() const { return listenerVolume_; }

  // The group of that name, made at volume 1 if it is new.
  const AudioMixerGroup& mixerGroup(std::string_view name);
  void setMixerGroupVolume(std::string_view name, float volume);
  // 1 for the empty name and for groups never named.
  float mixerGroupVolume(std::string_view name) const;

  AudioLibrary& library() { return library_; }
  void setSoundFolder(std::filesystem::path folder) { library_.setSoundFolder(std::move(folder)); }

  // What the source is heard at: listener x group x source volume.
  float effectiveVolume(const AudioSource& source) const;
  std::size_t sourceCount() const;

  // --- Called by AudioSource ---------------------------------------------------------------
  void attach(AudioSource& source);
  void detach(AudioSource& source);
  void play(AudioSource& source);
  void pause(AudioSource& source);
  void resume(AudioSource& source);
  void stop(AudioSource& source);
  VoiceState state(const AudioSource& source) const;
  double position(const AudioSource& source) const;
  // Brings the voice up to date with the source's fields (clip first: a new clip stops it).
  void sync(AudioSource& source);

  // --- Frame --------------------------------------------------------------------------------
  void onFrameBegin(World& world) override;
  void onFrameEnd(World& world) override;

 private:
  VoiceSettings settingsFor(const AudioSource& source) const;
  void pushSettings(AudioSource& source, bool force);
  void bindVoice(AudioSource& source);

  std::unique_ptr<AudioBackend> backend_;
  AudioLibrary library_;
  float listenerVolume_ = 1;
  std::map<std::string, AudioMixerGroup, std::less<>> groups_;
  std::vector<Ref<AudioSource>> sources_;
};

}  // namespace tw
