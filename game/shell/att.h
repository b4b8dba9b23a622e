// Tracking consent: `ATT` stands for the platform's tracking-authorisation request and lives
// across scene changes; `ATTConsentView` is the explanation screen with one button that the
// player presses before the platform's own prompt would appear.
//
// On the shipped phone platform there is no tracking prompt (DeviceServices has none): every ATT
// operation does nothing or answers no. Where a prompt exists, the request shows the
// explanation screen first while the player has not accepted it, and the screen's button raises
// the platform prompt. The screen keeps its own stored answer ("ATT_consentView") either way.
// Depends on engine/ui (the button) and engine/device (the tracking prompt).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/ui/ui_button.h"
#include "game/kit/single_instance.h"

namespace tw {

class ATTConsentView;

class ATT : public Component, public SingleInstance<ATT> {
  TW_COMPONENT(ATT)

  // Asked by the advertising wrapper once the advertising service is ready.
  void RequestPermissionPopup(ATTConsentView* consentView);
  // Raises the platform prompt, if the platform has one.
  void RequestAuthorizationTracking();
  // Whether the platform prompt exists and the player has not answered it yet.
  bool CanRequestAuthorization() const;

  void Awake() override;
  void OnDestroy() override;
  // Only a root object is kept across scene changes on its own: a nested ATT would keep its
  // whole root alive with it.
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.method("RequestAuthorizationTracking", &ATT::RequestAuthorizationTracking);
  }
};

class ATTConsentView : public Component {
  TW_COMPONENT(ATTConsentView)

  static constexpr std::string_view kAcceptedKey = "ATT_consentView";

  // The first button among the view's children, found when the view first becomes active.
  Ref<UiButton> nextButton;

  bool IsDidAcceptConsentView() const;
  // The button: remembers the answer, raises the platform prompt, hides the screen.
  void onConsentViewDidAcceptEvent();

  void Start() override;

  template <class R>
  static void describe(R& r) {
    r.method("onConsentViewDidAcceptEvent", &ATTConsentView::onConsentViewDidAcceptEvent);
  }
};

}  // namespace tw
