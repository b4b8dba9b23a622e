// Pressing buttons: bindings through reflection, then code callbacks.
#include "engine/ui/ui_button.h"

#include "engine/platform/log.h"
#include "engine/world/game_object.h"

namespace tw {

bool UiButton::press() {
  if (!canPress()) return false;
  const std::string where = "button \"" + gameObject().path() + "\"";
  if (pressing_) {
    logWarning(where + ": pressed again from inside its own press; ignored");
    return false;
  }
  // Copies: a bound method may edit the lists, or (outside a frame) even remove the button.
  const std::vector<UiBinding> bindings = onClick;
  const std::vector<std::function<void()>> callbacks = onClickCallbacks;
  const Ref<UiButton> self(this);
  pressing_ = true;
  for (std::size_t i = 0; i < bindings.size(); ++i)
    callBinding(bindings[i], bindings[i].argument, where + ": onClick item " + std::to_string(i));
  for (const auto& callback : callbacks)
    if (callback) callback();
  if (self) pressing_ = false;
  return true;
}

bool UiButton::beginHold() {
  if (held_ || !canPress()) return false;
  held_ = true;
  runBindings(onPress, "onPress");
  return true;
}

void UiButton::endHold() {
  if (!held_) return;
  held_ = false;
  runBindings(onRelease, "onRelease");
}

void UiButton::runBindings(const std::vector<UiBinding>& list, std::string_view name) {
  const std::string where = "button \"" + gameObject().path() + "\": " + std::string(name) + " item ";
  // A copy: a bound method may edit the list.
  const std::vector<UiBinding> bindings = list;
  for (std::size_t i = 0; i < bindings.size(); ++i)
    callBinding(bindings[i], bindings[i].argument, where + std::to_string(i));
}

void UiButton::checkContent(std::vector<std::string>& problems) const {
  checkBindings(onClick, "onClick", BindingArgument::Fixed, problems);
  checkBindings(onPress, "onPress", BindingArgument::Fixed, problems);
  checkBindings(onRelease, "onRelease", BindingArgument::Fixed, problems);
}

}  // namespace tw
