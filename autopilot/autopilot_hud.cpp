// Taps and clicks on the overlay, through its own hit test.
#include "autopilot/autopilot_hud.h"

#include "engine/control/taps.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_service.h"
#include "engine/world/world.h"

namespace tw {

namespace {
glm::vec2 middleOf(const UiButton& button) {
  return screenRectOf(button.gameObject(), uiScreenSize(button.world())).center();
}
}  // namespace

void HudHands::tap() { deliverTap(*world_); }

bool HudHands::canClick(const UiButton* button) const {
  // The hit test must give back this very button: one whose middle lies under another button fails
  // here, even if its edges are free.
  return button && button->canPress() && uiButtonAt(*world_, middleOf(*button)) == button;
}

bool HudHands::canClick(const GameObject* buttonObject) const {
  return buttonObject && canClick(buttonObject->getComponent<UiButton>());
}

bool HudHands::click(UiButton* button) {
  if (!canClick(button)) return false;
  return uiClick(*world_, middleOf(*button));
}

bool HudHands::click(GameObject* buttonObject) {
  return buttonObject && click(buttonObject->getComponent<UiButton>());
}

// The hold begins only after the click test passes, so a null or covered button gives false and
// never reaches beginHold.
bool HudHands::hold(UiButton* button) { return canClick(button) && button->beginHold(); }

// Skips the click test on purpose: a button covered or hidden since the hold began must still be
// let go.
void HudHands::release(UiButton* button) {
  if (button) button->endHold();
}

UiButton* HudHands::findBoundButton(const GameObject& root, std::string_view component,
                                    std::string_view method, const GameObject* target) {
  // Targets are compared by identity; a null target accepts a binding on whatever object.
  auto calls = [&](const std::vector<UiBinding>& bindings) {
    for (const UiBinding& b : bindings)
      if (b.component == component && b.method == method && (!target || b.target.get() == target))
        return true;
    return false;
  };
  // The search order decides before the kind of binding does: an earlier button matching through
  // onPress wins over a later one matching through onClick.
  for (UiButton* button : root.getComponentsInChildren<UiButton>(true))
    if (calls(button->onClick) || calls(button->onPress)) return button;
  return nullptr;
}

}  // namespace tw
