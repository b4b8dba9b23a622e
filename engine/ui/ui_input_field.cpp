// Filtering the player's edits and telling the listeners.
#include "engine/ui/ui_input_field.h"

#include "engine/world/game_object.h"

namespace tw {

// Filters the player's text, stores it and passes it to the bindings, then to the code callbacks.
// Both player entry points share notify and its `notifying_` flag: during a notification, a nested
// edit is stored silently and a nested endEdit is refused. The comparison uses the filtered text,
// so typing only rejected characters changes nothing and tells no one.
bool UiInputField::setTextFromUser(std::string_view typed) {
  if (!canEdit()) return false;
  std::string filtered = filterTypedText(typed, contentType, characterLimit);
  if (filtered == text) return false;
  text = std::move(filtered);
  if (!notifying_) notify(onValueChanged, valueChangedCallbacks, "onValueChanged");
  return true;
}

bool UiInputField::endEdit() {
  if (!canEdit() || notifying_) return false;
  notify(onEndEdit, endEditCallbacks, "onEndEdit");
  return true;
}

// Every listener gets the same `value`, even if an earlier one has changed `text`.
void UiInputField::notify(const std::vector<UiBinding>& bindings, const std::vector<TextCallback>& callbacks,
                          const char* what) {
  // Copies: listeners may change the text, the lists, or remove the field.
  const std::string value = text;
  const std::vector<UiBinding> calls = bindings;          // NOLINT(performance-*)
  const std::vector<TextCallback> codeCalls = callbacks;  // NOLINT(performance-*)
  const std::string where = "input field \"" + gameObject().path() + "\": " + what;
  const Ref<UiInputField> self(this);
  notifying_ = true;
  for (std::size_t i = 0; i < calls.size(); ++i)
    callBinding(calls[i], Json(value), where + " item " + std::to_string(i));
  for (const auto& callback : codeCalls)
    if (callback) callback(value);
  // A listener may have removed the field, so the flag is written only while `self` still refers
  // to it.
  if (self) notifying_ = false;
}

void UiInputField::checkContent(std::vector<std::string>& problems) const {
  checkBindings(onValueChanged, "onValueChanged", BindingArgument::FieldText, problems);
  checkBindings(onEndEdit, "onEndEdit", BindingArgument::FieldText, problems);
  if (characterLimit < 0) problems.push_back("characterLimit must be 0 (no limit) or more");
}

}  // namespace tw
