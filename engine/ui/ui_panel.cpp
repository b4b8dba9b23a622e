// Showing and hiding panels through their object's active flag.
#include "engine/ui/ui_panel.h"

#include "engine/world/game_object.h"

namespace tw {

void UiPanel::show() { gameObject().setActive(true); }

void UiPanel::hide() { gameObject().setActive(false); }

bool UiPanel::isShown() const { return gameObject().activeInHierarchy(); }

}  // namespace tw
