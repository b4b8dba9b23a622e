// A sound player on an object: one clip (by name, from the audio library), its loop flag,
// volume, pitch and the mixer group it plays through.
//
// A source plays only while it is enabled and its object is active; deactivating it stops the
// sound, and with playOnAwake it starts again each time it becomes active. Field changes take
// effect when the source is played, and otherwise at the end of the frame. Depends on the
// AudioService of its world, which it makes on first use.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/reflect/reflect.h"

namespace tw {

class AudioClip;
class AudioService;

class AudioSource : public Component {
  TW_COMPONENT(AudioSource)

  std::string clip;  // clip name: <sound folder>/<clip>.wav; empty plays nothing
  bool loop = false;
  float volume = 1;        // 0..1
  float pitch = 1;         // playback speed factor, kMinPitch..kMaxPitch
  std::string mixerGroup;  // empty: straight to the listener
  bool playOnAwake = false;

  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 4.0f;

  // Changes the clip; a source that was playing another clip stops.
  void setClip(std::string name);
  // From the start of the clip, also when it is already playing or paused.
  void play();
  void pause();
  // Goes on from where pause() stopped it.
  void unPause();
  void stop();
  bool isPlaying() const;
  bool isPaused() const;
  // Seconds into the clip.
  double time() const;
  // The clip the source plays (the empty clip for a missing one); null until first enabled.
  std::shared_ptr<const AudioClip> clipData() const { return loaded_; }
  // The backend's voice; 0 while the source has not been enabled.
  VoiceId voice() const { return voice_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("mixerGroup", &AudioSource::mixerGroup)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .method("Play", &AudioSource::play)
        .method("Pause", &AudioSource::pause)
        .method("UnPause", &AudioSource::unPause)
        .method("Stop", &AudioSource::stop);
  }

 private:
  friend class AudioService;

  // Null while the source is not enabled and active: it then has no voice.
  AudioService* service() const;

  VoiceId voice_ = 0;
  std::shared_ptr<const AudioClip> loaded_;
  std::string loadedName_;
  bool clipBound_ = false;
  VoiceSettings pushed_;
  bool settingsPushed_ = false;
};

}  // namespace tw
