// The game scene's single sound and vibration service: short effects by name from a table that
// content fills in (with a small random spread of volume and pitch), a random money sound, the
// background music, and short vibrations at most one per 0.1 s. Every effect also vibrates.
//
// The settings live in the preference store as the texts "On" / "Off" ("SoundState",
// "HapticState"); anything but exactly "On" counts as off. Depends on engine/audio (sources,
// listener volume, mixer groups) and engine/device (the vibrator).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/reflect/reflect.h"
#include "game/kit/single_instance.h"

namespace tw {

// One row of the sound table. Content sets everything but `source`, which the manager adds to
// its own object when it is created.
struct Sound {
  std::string name;
  std::string clip;
  float volume = 0.75f;
  float volumeVariance = 0.1f;  // width of the spread, as a fraction of `volume`
  float pitch = 1;
  float pitchVariance = 0.1f;  // width of the spread, as a fraction of `pitch`
  bool loop = false;
  Ref<AudioSource> source;
};

// A row in content: { "name": "money_1", "clip": "money_1", "volume": 0.75,
// "volumeVariance": 0.1, "pitch": 1, "pitchVariance": 0.1, "loop": false }; keys left out keep
// their initial values.
template <>
struct FieldTraits<Sound> {
  // FieldKind has no kind for a record; a row is named by its text first of all.
  static constexpr FieldKind kind = FieldKind::String;
  static Json toJson(const Sound& s);
  static Sound fromJson(const Json& j, const RefResolver& resolver);
};

class SoundHapticManager : public Component, public SingleInstance<SoundHapticManager> {
  TW_COMPONENT(SoundHapticManager)

  static constexpr std::string_view kSoundStateKey = "SoundState";
  static constexpr std::string_view kHapticStateKey = "HapticState";
  static constexpr std::string_view kOn = "On";
  static constexpr std::string_view kOff = "Off";
  static constexpr int kVibrationMilliseconds = 20;
  static constexpr double kVibrationGap = 0.1;
  static constexpr int kMoneySoundCount = 8;

  Ref<AudioSource> bgAS;
  std::vector<Sound> sounds;
  std::string mixerGroup;
  bool isVibrating = false;

  // Plays the row named `sound` (when the sound setting is on) and vibrates.
  void Play(std::string sound);
  // "money_1" to "money_8", each with the same chance.
  void PlayRandomMoneySound();
  void Vibrate();
  void ResetVibrate() { isVibrating = false; }
  // Starts the music (or goes on where a pause left it) when the sound setting is on.
  void PlayBG();
  void PauseBG();
  void Audio_On();
  void Audio_Off();

  // Whether the stored setting under `key` is exactly "On" (a missing key reads as "On").
  bool settingIsOn(std::string_view key) const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("bgAS", &SoundHapticManager::bgAS)
        .field("sounds", &SoundHapticManager::sounds)
        .field("mixerGroup", &SoundHapticManager::mixerGroup)
        .field("isVibrating", &SoundHapticManager::isVibrating)
        .method("Play", &SoundHapticManager::Play)
        .method("PlayRandomMoneySound", &SoundHapticManager::PlayRandomMoneySound)
        .method("Vibrate", &SoundHapticManager::Vibrate)
        .method("ResetVibrate", &SoundHapticManager::ResetVibrate)
        .method("PlayBG", &SoundHapticManager::PlayBG)
        .method("PauseBG", &SoundHapticManager::PauseBG)
        .method("Audio_On", &SoundHapticManager::Audio_On)
        .method("Audio_Off", &SoundHapticManager::Audio_Off);
  }
};

}  // namespace tw
