// Selection highlight of a row of buttons.
#include "game/shell/item_button.h"

#include "engine/ui/ui_image.h"
#include "engine/world/game_object.h"
#include "game/shell/character_look.h"
#include "game/shell/ui_manager.h"

namespace tw {

void ItemButton::Select(int index) {
  if (GameObject* row = gameObject().parent()) {
    for (std::size_t i = 0; i < row->childCount(); ++i)
      if (UiImage* highlight = row->child(i)->getComponent<UiImage>()) highlight->setEnabled(false);
  }
  if (UiImage* highlight = gameObject().getComponent<UiImage>()) highlight->setEnabled(true);
  if (UiManager::instance) UiManager::instance->itemIndex = index;
  // The choice is the player's look from now on, and at every later start.
  if (CharacterLook::instance) CharacterLook::instance->Choose(index);
}

}  // namespace tw
