// The settings panel: a sound toggle and a vibration toggle, each stored as "On" / "Off" and
// shown by an "off" image laid over its button. Sound off mutes the game (the listener volume);
// what plays and vibrates is gated by the sound manager, which reads the same keys.
// Depends on engine/audio (listener volume) and the sound manager's key names.
#pragma once

#include "engine/reflect/reflect.h"

namespace tw {

class SettingMenu : public Component {
  TW_COMPONENT(SettingMenu)

  Ref<GameObject> soundImgOff;
  Ref<GameObject> hapticImgOff;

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
        .method("AudioFunction", &SettingMenu::AudioFunction)
        .method("HapticFunction", &SettingMenu::HapticFunction)
        .method("DefaultAudioFunction", &SettingMenu::DefaultAudioFunction)
        .method("DefaultHapticFunction", &SettingMenu::DefaultHapticFunction);
  }

 private:
  void showSound(bool on);
};

}  // namespace tw
