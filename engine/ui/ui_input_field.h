// A text input of the overlay, with number kinds.
//
// Two ways to change the text. `setTextFromUser` is the player typing (the desktop passes the
// whole edited text): it is filtered by the content type and the character limit and, when the
// text changes, notifies `onValueChanged`. `setText` is the game's own code filling the field (a
// "max" button, clearing after a purchase): the text is taken as given and nobody is notified,
// so a panel that fills its own field never hears itself and cannot loop. `endEdit` is the
// player confirming (enter, focus lost) and notifies `onEndEdit`.
// A bound one-argument method receives the text; a method without arguments reads the field.
// Depends on engine/ui/ui_binding.h and engine/ui/text_filter.h.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/ui/text_filter.h"
#include "engine/ui/ui_binding.h"

namespace tw {

class UiInputField : public Component {
  TW_COMPONENT(UiInputField)
 public:
  using TextCallback = std::function<void(const std::string&)>;

  std::string text;
  UiContentType contentType = UiContentType::Standard;
  int characterLimit = 0;  // characters; 0: no limit
  bool interactable = true;
  std::vector<UiBinding> onValueChanged;
  std::vector<UiBinding> onEndEdit;
  // For fields wired by code; run after the bindings. Not copied with the object.
  std::vector<TextCallback> valueChangedCallbacks;
  std::vector<TextCallback> endEditCallbacks;

  bool canEdit() const { return interactable && isActiveAndEnabled(); }
  void setText(std::string value) { text = std::move(value); }
  // The player's edit. Returns whether the text changed; nothing changes while the field cannot
  // be edited. An edit made by a listener while it is being notified is kept but notifies no
  // one again.
  bool setTextFromUser(std::string_view typed);
  // The player's confirmation; returns whether the listeners were told.
  bool endEdit();

  // The text as a whole number or a real (see parseWholeNumber); none when it is not one.
  std::optional<int> intValue() const { return parseWholeNumber(text); }
  std::optional<double> realValue() const { return parseRealNumber(text); }

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("text", &UiInputField::text)
        .field("contentType", &UiInputField::contentType)
        .field("characterLimit", &UiInputField::characterLimit)
        .field("interactable", &UiInputField::interactable)
        .field("onValueChanged", &UiInputField::onValueChanged)
        .field("onEndEdit", &UiInputField::onEndEdit)
        .method("SetText", &UiInputField::setText);
  }

 private:
  void notify(const std::vector<UiBinding>& bindings, const std::vector<TextCallback>& callbacks,
              const char* what);

  bool notifying_ = false;
};

}  // namespace tw
