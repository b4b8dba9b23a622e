// The level menu's rows and the switch to another level.
#include "game/shell/level_menu.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/store/pref_store.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/world/world.h"
#include "game/shell/carrying_player.h"
#include "game/shell/level_catalog.h"

namespace tw {

void LevelMenu::OnEnable() {
  // Built afresh on every showing, so the mark follows the level being played.
  removeRows();
  addRows();
}

void LevelMenu::removeRows() {
  for (Ref<GameObject>& row : rows_) {
    if (!row) continue;
    // Off at once: a row waiting for the end of the frame must not be found or pressed.
    row->setActive(false);
    world().destroy(*row);
  }
  rows_.clear();
}

void LevelMenu::addRows() {
  const LevelCatalog* catalog = LevelCatalog::of(world());
  if (!rowTemplate || !catalog) return;
  const BuildList::PlayableLevel* current = catalog->current(world());
  const UiRect* templateRect = rowTemplate->getComponent<UiRect>();
  const float fit = rowFit(catalog->playable().size());
  float step = 0;
  for (const BuildList::PlayableLevel& level : catalog->playable()) {
    GameObject& row = world().instantiate(*rowTemplate, rowTemplate->parent());
    row.setName(level.name);
    if (UiRect* rect = row.getComponent<UiRect>(); rect && templateRect) {
      rect->offset = templateRect->offset + rowStep * (step * fit);
      rect->size.y = templateRect->size.y * fit;
      for (std::size_t i = 0; i < row.childCount(); ++i)
        if (UiRect* inner = row.child(i)->getComponent<UiRect>())
          inner->size.y = std::min(inner->size.y, rect->size.y);
    }
    step += 1;
    const bool isCurrent = &level == current;
    if (GameObject* label = row.findChild(kLabelChild))
      if (UiText* text = label->getComponent<UiText>()) text->setText(level.title);
    if (GameObject* mark = row.findChild(kCurrentChild)) mark->setActive(isCurrent);
    if (UiButton* button = row.getComponent<UiButton>()) {
      button->onClick.push_back({&gameObject(), std::string(kTypeName), "Choose", level.name});
      button->setInteractable(!isCurrent);
    }
    row.setActive(true);
    rows_.emplace_back(&row);
  }
}

float LevelMenu::rowFit(std::size_t rows) const {
  const GameObject* holder = rowTemplate ? rowTemplate->parent() : nullptr;
  const UiRect* room = holder ? holder->getComponent<UiRect>() : nullptr;
  const UiRect* first = rowTemplate ? rowTemplate->getComponent<UiRect>() : nullptr;
  if (!room || !first || rows < 2 || rowStep.y <= 0) return 1;
  // Rows hang down from the top of the holder; what runs past its bottom would spill off the panel.
  const float space = room->size.y - first->offset.y;
  const float needed = first->size.y + rowStep.y * static_cast<float>(rows - 1);
  return space > 0 && needed > space ? space / needed : 1;
}

void LevelMenu::Choose(std::string level) {
  const LevelCatalog* catalog = LevelCatalog::of(world());
  const BuildList::PlayableLevel* chosen = catalog ? catalog->find(level) : nullptr;
  if (!chosen) {
    logWarning("LevelMenu: \"" + level + "\" is not a playable level of the build list");
    return;
  }
  // The cash is otherwise saved once a second and would lose what the last second brought; the
  // commit keeps the save whole even if the next scene fails to load.
  if (CarryingPlayer* player = world().findObjectOfType<CarryingPlayer>()) player->SaveAssets();
  world().prefs().commit();
  world().loadScene(chosen->buildIndex);
}

void LevelMenu::checkContent(std::vector<std::string>& problems) const {
  if (!rowTemplate) {
    problems.push_back("rowTemplate is not set");
    return;
  }
  if (rowTemplate->activeSelf())
    problems.push_back("rowTemplate should be hidden: it would show as a row of its own");
  if (!rowTemplate->getComponent<UiButton>()) problems.push_back("rowTemplate has no UiButton");
  const GameObject* label = rowTemplate->findChild(kLabelChild);
  if (!label || !label->getComponent<UiText>())
    problems.push_back("rowTemplate has no child \"Label\" with a UiText");
}

}  // namespace tw
