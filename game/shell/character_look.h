// The player's look: which of the shop's characters the player's character is drawn as. The
// choice made in the shop is saved under "CurrentCharacterIndex" and shown again at every load;
// a saved choice of a character that is not (or no longer) available, or that the content has
// no look for, reads as character 0.
//
// Only the look changes: the choice plays no part in the game's rules. Content: `renderers` (the
// parts that take the character's colours) and `materials` (one material name per character
// index). Depends on engine/visual (renderers), the store and the shop (availability).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/visual/mesh_renderer.h"
#include "game/kit/single_instance.h"

namespace tw {

class CharacterLook : public Component, public SingleInstance<CharacterLook> {
  TW_COMPONENT(CharacterLook)
 public:
  static constexpr std::string_view kCurrentCharacterKey = "CurrentCharacterIndex";

  std::vector<Ref<MeshRenderer>> renderers;
  std::vector<std::string> materials;
  int current = 0;  // the character shown

  // The shop's choice: saved, and shown at once.
  void Choose(int index);
  // Shows character `index` without saving it.
  void Apply(int index);
  // The saved choice as it can be shown (see above).
  int storedIndex() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("renderers", &CharacterLook::renderers)
        .field("materials", &CharacterLook::materials)
        .field("current", &CharacterLook::current)
        .method("Choose", &CharacterLook::Choose);
  }
};

}  // namespace tw
