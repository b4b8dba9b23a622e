// Finding the veil among the overlay's elements.
#include "engine/render/screen_veil.h"

#include "engine/ui/ui_panel.h"
#include "engine/world/game_object.h"

namespace tw {

std::optional<FoundVeil> findScreenVeil(const std::vector<GameObject*>& elementsInDrawOrder) {
  for (std::size_t i = 0; i < elementsInDrawOrder.size(); ++i) {
    const UiPanel* panel = elementsInDrawOrder[i]->getComponent<UiPanel>();
    if (!panel || !panel->fullScreen || !panel->hasBackground() || !panel->isActiveAndEnabled()) continue;
    FoundVeil found;
    found.veil.color = panel->backgroundColor;
    found.index = i;
    return found;
  }
  return std::nullopt;
}

}  // namespace tw
