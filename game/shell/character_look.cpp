// Saving, reading and showing the chosen character.
#include "game/shell/character_look.h"

#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/shell/player_shop.h"
#include "game/shell/ui_manager.h"

namespace tw {

void CharacterLook::Awake() { claimInstance(); }

void CharacterLook::OnDestroy() { releaseInstance(); }

// Shows the saved character and gives the HUD the same index, so both agree before any button is
// pressed. Nothing is written back.
void CharacterLook::Start() {
  const int index = storedIndex();
  Apply(index);
  if (UiManager::instance) UiManager::instance->itemIndex = index;
}

int CharacterLook::storedIndex() const {
  const std::int64_t stored = world().prefs().getInt(kCurrentCharacterKey, 0);
  // Compared in 64 bits before narrowing: 4294967297 would otherwise turn into 1. With three
  // materials, -1 and 3 both read as 0.
  if (stored < 0 || stored >= static_cast<std::int64_t>(materials.size())) return 0;
  const int index = static_cast<int>(stored);
  // The same rule as the shop's buttons: character 0, or one unlocked for good.
  if (index != 0 && world().prefs().getInt(PlayerShop::characterKey(index)) != 1) return 0;
  return index;
}

// The index is saved as given but read back through storedIndex, so a character that is not
// unlocked is shown as 0.
void CharacterLook::Choose(int index) {
  world().prefs().setInt(kCurrentCharacterKey, index);
  Apply(storedIndex());
}

// Checks the range only, not whether the character is unlocked. Without materials, current becomes
// 0 and the renderers keep what they have.
void CharacterLook::Apply(int index) {
  if (index < 0 || index >= static_cast<int>(materials.size())) index = 0;
  current = index;
  if (materials.empty()) return;
  for (const Ref<MeshRenderer>& renderer : renderers)
    if (renderer) renderer->material = materials[static_cast<std::size_t>(index)];
}

void CharacterLook::checkContent(std::vector<std::string>& problems) const {
  if (materials.empty()) problems.push_back("materials: one material per character is needed");
}

}  // namespace tw
