// The character shop: one button per playable character, in character order. Character 0 is
// always available; the others start locked and stay available once unlocked ("player" + index
// holds 1). The character chosen with an ItemButton is the player's look (character_look.h) and
// changes nothing else in the game.
// Depends on engine/ui (buttons) and the preference store.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/ui/ui_button.h"
#include "game/kit/single_instance.h"

namespace tw {

class PlayerShop : public Component, public SingleInstance<PlayerShop> {
  TW_COMPONENT(PlayerShop)

  static constexpr std::string_view kCharacterKeyPrefix = "player";

  // Entry i is the button of character i.
  std::vector<Ref<UiButton>> characterButtons;

  // Makes each button pressable exactly when its character is available.
  void CharactersAvailable();
  // Unlocks one locked character (never character 0), each locked one with the same chance.
  void UnlockRandom();

  static std::string characterKey(int index) {
    return std::string(kCharacterKeyPrefix) + std::to_string(index);
  }
  bool isAvailable(int index) const;

  void Awake() override;
  void OnDestroy() override;

  template <class R>
  static void describe(R& r) {
    r.field("characterButtons", &PlayerShop::characterButtons)
        .method("CharactersAvailable", &PlayerShop::CharactersAvailable)
        .method("UnlockRandom", &PlayerShop::UnlockRandom);
  }

 private:
  void setPressable(int index, bool pressable);
};

}  // namespace tw
