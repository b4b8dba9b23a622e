// A button of the overlay: a press runs its bindings (content) and then its callbacks (code).
// A button may also be held: `onPress` runs when the pointer goes down on it and `onRelease`
// when that pointer lets go (a control that works while the thumb stays on it). A held button
// that is hidden or disabled is let go at once, so whatever the hold started is told to stop.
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
  std::vector<UiBinding> onPress;
  std::vector<UiBinding> onRelease;

  bool canPress() const { return interactable && isActiveAndEnabled(); }
  // Runs the bindings and callbacks when the button can be pressed. A press from inside its own
  // press (a binding that presses the same button) is refused with a warning.
  bool press();
  void setInteractable(bool value) { interactable = value; }
  // The pointer went down on the button: runs `onPress` when the button can be pressed and is
  // not held already; returns whether the hold began.
  bool beginHold();
  // The pointer let go: runs `onRelease` when the button is held, whether or not it can still
  // be pressed (a hold must always end for the one who began it).
  void endHold();
  bool isHeld() const { return held_; }

  void OnDisable() override { endHold(); }

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("interactable", &UiButton::interactable)
        .field("onClick", &UiButton::onClick)
        .field("onPress", &UiButton::onPress)
        .field("onRelease", &UiButton::onRelease)
        .method("SetInteractable", &UiButton::setInteractable);
  }

 private:
  void runBindings(const std::vector<UiBinding>& bindings, std::string_view list);

  bool pressing_ = false;
  bool held_ = false;
};

}  // namespace tw
