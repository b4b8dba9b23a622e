// A button of the overlay: a press runs its bindings (content) and then its callbacks (code).
//
// A press happens only while the button is interactable, enabled and active in the hierarchy;
// `press` says whether it ran. Bindings run in their order, every one of them, even when an
// earlier one hides the button's own panel ("hide the start panel, then start the game" is one
// press). A binding that cannot run is a developer warning and the others still run.
// Depends on engine/ui/ui_binding.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/ui/ui_binding.h"

namespace tw {

class UiButton : public Component {
  TW_COMPONENT(UiButton)
 public:
  bool interactable = true;
  std::vector<UiBinding> onClick;
  // For buttons made by code; run after the bindings. Not copied with the object.
  std::vector<std::function<void()>> onClickCallbacks;

  bool canPress() const { return interactable && isActiveAndEnabled(); }
  // Runs the bindings and callbacks when the button can be pressed. A press from inside its own
  // press (a binding that presses the same button) is refused with a warning.
  bool press();
  void setInteractable(bool value) { interactable = value; }

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("interactable", &UiButton::interactable)
        .field("onClick", &UiButton::onClick)
        .method("SetInteractable", &UiButton::setInteractable);
  }

 private:
  bool pressing_ = false;
};

}  // namespace tw
