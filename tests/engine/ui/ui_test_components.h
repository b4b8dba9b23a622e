// A component for the overlay tests: its methods note each call, with its argument, in a shared
// log, so a test can see which bindings ran and in which order.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/ui/register_ui.h"
#include "engine/ui/ui_button.h"
#include "engine/world/world.h"

namespace tw::testing {

inline std::vector<std::string>& callLog() {
  static std::vector<std::string> log;
  return log;
}

class Switchboard : public Component {
  TW_COMPONENT(Switchboard)
 public:
  Ref<UiButton> button;  // pressed by PressButton

  void Ping() { note("Ping"); }
  void TakeInt(int v) { note("TakeInt " + std::to_string(v)); }
  void TakeFloat(float v) { note("TakeFloat " + std::to_string(v)); }
  void TakeText(std::string v) { note("TakeText " + v); }
  void TakeFlag(bool v) { note(std::string("TakeFlag ") + (v ? "true" : "false")); }
  void PressButton() {
    note("PressButton");
    if (button) button->press();
  }

  template <class R>
  static void describe(R& r) {
    r.field("button", &Switchboard::button)
        .method("Ping", &Switchboard::Ping)
        .method("TakeInt", &Switchboard::TakeInt)
        .method("TakeFloat", &Switchboard::TakeFloat)
        .method("TakeText", &Switchboard::TakeText)
        .method("TakeFlag", &Switchboard::TakeFlag)
        .method("PressButton", &Switchboard::PressButton);
  }

 private:
  void note(const std::string& what) { callLog().push_back(gameObject().name() + "." + what); }
};

inline void registerUiTestComponents() {
  registerUiComponents();
  registerComponent<Switchboard>();
}

inline UiBinding bind(GameObject* target, std::string component, std::string method,
                      Json argument = nullptr) {
  return UiBinding{target, std::move(component), std::move(method), std::move(argument)};
}

}  // namespace tw::testing
