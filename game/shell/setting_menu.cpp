// The settings panel's toggles.
#include "game/shell/setting_menu.h"

#include <string>

#include "engine/audio/audio_service.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/shell/sound_haptic_manager.h"

namespace tw {

namespace {

// A missing key reads as on, so the first press on a fresh save stores "Off". Any stored text
// other than "On" reads as off.
bool isOn(World& world, std::string_view key) {
  return world.prefs().getString(key, SoundHapticManager::kOn) == SoundHapticManager::kOn;
}

}  // namespace

// Applies the stored state once at the start, so the listener volume matches the setting before a
// button is pressed.
void SettingMenu::Start() {
  DefaultAudioFunction();
  DefaultHapticFunction();
}

// The image marks the off state, hence the inverted flag. The volume is set even when the image
// and the text are both missing.
void SettingMenu::showSound(bool on) {
  if (soundImgOff) soundImgOff->setActive(!on);
  if (soundStateText) soundStateText->setText(on ? kOnText : kOffText);
  world().ensureService<AudioService>().setListenerVolume(on ? 1.0f : 0.0f);
}

void SettingMenu::showHaptic(bool on) {
  if (hapticImgOff) hapticImgOff->setActive(!on);
  if (hapticStateText) hapticStateText->setText(on ? kOnText : kOffText);
}

void SettingMenu::DefaultAudioFunction() { showSound(isOn(world(), SoundHapticManager::kSoundStateKey)); }

void SettingMenu::DefaultHapticFunction() { showHaptic(isOn(world(), SoundHapticManager::kHapticStateKey)); }

// Flips what the store holds, not what the panel shows, then stores the result before showing it.
void SettingMenu::AudioFunction() {
  const bool on = !isOn(world(), SoundHapticManager::kSoundStateKey);
  world().prefs().setString(SoundHapticManager::kSoundStateKey,
                            on ? SoundHapticManager::kOn : SoundHapticManager::kOff);
  showSound(on);
}

void SettingMenu::HapticFunction() {
  const bool on = !isOn(world(), SoundHapticManager::kHapticStateKey);
  world().prefs().setString(SoundHapticManager::kHapticStateKey,
                            on ? SoundHapticManager::kOn : SoundHapticManager::kOff);
  showHaptic(on);
}

}  // namespace tw
