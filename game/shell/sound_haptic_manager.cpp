// The sound manager: the sound table, effects, music, vibration and its rate limit.
#include "game/shell/sound_haptic_manager.h"

#include <algorithm>
#include <iterator>

#include "engine/audio/audio_service.h"
#include "engine/device/device_services.h"
#include "engine/platform/log.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"

namespace tw {

namespace {

// The keys a row may have. Keep them in step with toJson and fromJson: a key missing here is
// rejected even if fromJson reads it.
constexpr const char* kSoundKeys[] = {"name",  "clip",          "volume", "volumeVariance",
                                      "pitch", "pitchVariance", "loop"};

// Names the game asks for; the table must have a row for each.
std::vector<std::string> requiredSoundNames() {
  // Gives eleven names: "money_1" to "money_8", then the three fixed ones.
  std::vector<std::string> names;
  for (int i = 1; i <= SoundHapticManager::kMoneySoundCount; ++i)
    names.push_back("money_" + std::to_string(i));
  names.insert(names.end(), {"Cash", "Click", "BuyCash"});
  return names;
}

// A factor of 1 + r, r drawn from the closed range of width `variance` around 0.
float spread(Random& random, float variance) { return 1 + random.range(-variance / 2, variance / 2); }

}  // namespace

// `source` is left out because it is made at run time in Awake and is not content.
Json FieldTraits<Sound>::toJson(const Sound& s) {
  return Json{{"name", s.name},     {"clip", s.clip},
              {"volume", s.volume}, {"volumeVariance", s.volumeVariance},
              {"pitch", s.pitch},   {"pitchVariance", s.pitchVariance},
              {"loop", s.loop}};
}

// Unknown keys are refused before anything is read, so a misspelt "volum" raises an error instead
// of silently leaving the default volume.
Sound FieldTraits<Sound>::fromJson(const Json& j, const RefResolver& resolver) {
  if (!j.is_object()) throw FieldError("expected a sound row, got " + detail::jsonTypeName(j));
  for (const auto& [key, value] : j.items())
    if (std::find(std::begin(kSoundKeys), std::end(kSoundKeys), key) == std::end(kSoundKeys))
      throw FieldError("unknown key \"" + key + "\" in a sound row");
  Sound s;
  // An absent key leaves the member at its initial value. A bad value is rethrown with its key in
  // front, so the message tells which part of the row failed.
  auto read = [&](const char* key, auto& member) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
      member = FieldTraits<std::remove_reference_t<decltype(member)>>::fromJson(*it, resolver);
    } catch (const FieldError& e) {
      throw FieldError(std::string(key) + ": " + e.what());
    }
  };
  read("name", s.name);
  read("clip", s.clip);
  read("volume", s.volume);
  read("volumeVariance", s.volumeVariance);
  read("pitch", s.pitch);
  read("pitchVariance", s.pitchVariance);
  read("loop", s.loop);
  return s;
}

void SoundHapticManager::Awake() {
  claimInstance();
  // Every row gets its own source, so two effects can sound at once and each keeps its clip.
  for (Sound& row : sounds) {
    // Clip, loop and mixer group are set once here; volume and pitch are set at each Play. A row
    // added to `sounds` after Awake has no source, and Play skips its sound.
    AudioSource& source = gameObject().addComponent<AudioSource>();
    source.setClip(row.clip);
    source.loop = row.loop;
    source.mixerGroup = mixerGroup;
    row.source = &source;
  }
}

// Only activates the music's object; playing and resuming go through PlayBG.
void SoundHapticManager::Start() {
  if (bgAS) bgAS->gameObject().setActive(true);
}

void SoundHapticManager::OnDestroy() { releaseInstance(); }

bool SoundHapticManager::settingIsOn(std::string_view key) const {
  return world().prefs().getString(key, kOn) == kOn;
}

// With sound off the table is not searched, so the call goes straight to the vibration. With sound
// on, an unknown name is logged and returns before vibrating.
void SoundHapticManager::Play(std::string sound) {
  if (settingIsOn(kSoundStateKey)) {
    // If two rows share a name, the first one is played.
    auto row = std::find_if(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == sound; });
    if (row == sounds.end()) {
      logWarning("Sound: " + sound + " not found!");
      return;
    }
    if (row->source) {
      AudioSource& source = *row->source;
      // Drawn anew for each play: volume 0.75 with variance 0.1 gives a factor from 0.95 to 1.05,
      // so about 0.71 to 0.79. Pitch gets a separate draw.
      source.volume = row->volume * spread(world().random(), row->volumeVariance);
      source.pitch = row->pitch * spread(world().random(), row->pitchVariance);
      source.play();
    }
  }
  Vibrate();
}

void SoundHapticManager::PlayRandomMoneySound() {
  Play("money_" + std::to_string(world().random().fromTo(1, kMoneySoundCount)));
}

void SoundHapticManager::Vibrate() {
  // The haptic setting is read from the store on each request, so a toggle in the settings panel
  // takes effect at the next one.
  if (isVibrating || !settingIsOn(kHapticStateKey)) return;
  Vibrator* vibrator = DeviceServices::of(world()).vibrator();
  if (!vibrator || !vibrator->hasVibrator()) return;
  vibrator->vibrate(kVibrationMilliseconds);
  // Set only after a vibration was requested, so a call stopped by the setting or a missing
  // vibrator does not start the gap. ResetVibrate clears it 0.1 s later, and it is called by name,
  // so the text below must match the method.
  isVibrating = true;
  // Requests in the gap are dropped, not queued.
  invoke("ResetVibrate", kVibrationGap);
}

// Music that is already playing is left alone, so repeated calls do not restart it.
void SoundHapticManager::PlayBG() {
  if (!settingIsOn(kSoundStateKey) || !bgAS || bgAS->isPlaying()) return;
  // Music paused for a video goes on where it stopped.
  if (bgAS->isPaused())
    bgAS->unPause();
  else
    bgAS->play();
}

void SoundHapticManager::PauseBG() {
  if (bgAS && bgAS->isPlaying()) bgAS->pause();
}

// Sets the listener volume directly; the stored sound setting is neither read nor changed.
void SoundHapticManager::Audio_On() { world().ensureService<AudioService>().setListenerVolume(1); }

void SoundHapticManager::Audio_Off() { world().ensureService<AudioService>().setListenerVolume(0); }

void SoundHapticManager::checkContent(std::vector<std::string>& problems) const {
  // Reports every missing name rather than stopping at the first. Only the name is checked, not
  // the row's clip.
  for (const std::string& name : requiredSoundNames()) {
    const bool present =
        std::any_of(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == name; });
    if (!present) problems.push_back("sounds: no row named \"" + name + "\"");
  }
}

}  // namespace tw
