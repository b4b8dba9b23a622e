// The settings panel: a sound toggle and a vibration toggle, each stored as "On" / "Off" and
// shown by an "off" image laid over its button and, where the content gives one, a state text
// that reads "ON" or "OFF". Sound off mutes the game (the listener volume);
// what plays and vibrates is gated by the sound manager, which reads the same keys.
// Depends on engine/audio (listener volume) and the sound manager's key names.
#pragma once

#include "engine/reflect/reflect.h"
#include "engine/ui/ui_text.h"

namespace tw {

class SettingMenu : public Component {
  TW_COMPONENT(SettingMenu)

  Ref<GameObject> soundImgOff;
  Ref<GameObject> hapticImgOff;
  Ref<UiText> soundStateText;   // optional
  Ref<UiText> hapticStateText;  // optional

  static constexpr const char* kOnText = "ON";
  static constexpr const char* kOffText = "OFF";

  // The buttons. A change is stored at once; the music is neither started nor paused here.
  void AudioFunction();
  void HapticFunction();
  // Show the stored settings (and set the listener volume to match).
  void DefaultAudioFunction();
  void DefaultHapticFunction();

  void Start() override;

  template <class R>
  static void describe(R& r) {
    r.field("soundImgOff", &SettingMenu::soundImgOff)
        .field("hapticImgOff", &SettingMenu::hapticImgOff)
        .field("soundStateText", &SettingMenu::soundStateText)
        .field("hapticStateText", &SettingMenu::hapticStateText)
        .method("AudioFunction", &SettingMenu::AudioFunction)
        .method("HapticFunction", &SettingMenu::HapticFunction)
        .method("DefaultAudioFunction", &SettingMenu::DefaultAudioFunction)
        .method("DefaultHapticFunction", &SettingMenu::DefaultHapticFunction);
  }

 private:
  void showSound(bool on);
  void showHaptic(bool on);
};

}  // namespace tw
