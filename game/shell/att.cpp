// Tracking consent: the request object and the explanation screen.
#include "game/shell/att.h"

#include "engine/device/device_services.h"
#include "engine/device/listener.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"

namespace tw {

namespace {

TrackingPrompt* trackingPrompt(World& world) { return DeviceServices::of(world).trackingPrompt(); }

}  // namespace

void ATT::Awake() {
  claimInstance();
  world().keepAcrossScenes(gameObject());
}

void ATT::OnDestroy() { releaseInstance(); }

void ATT::checkContent(std::vector<std::string>& problems) const {
  if (gameObject().parent())
    problems.push_back("ATT must be on a root object: it is kept across scene changes");
}

bool ATT::CanRequestAuthorization() const {
  TrackingPrompt* prompt = trackingPrompt(world());
  return prompt && prompt->status() == TrackingStatus::NotDetermined;
}

void ATT::RequestPermissionPopup(ATTConsentView* consentView) {
  if (!CanRequestAuthorization()) return;
  if (consentView && !consentView->IsDidAcceptConsentView()) {
    // The screen's button raises the prompt once the player has read it.
    consentView->gameObject().setActive(true);
    return;
  }
  RequestAuthorizationTracking();
}

void ATT::RequestAuthorizationTracking() {
  if (!CanRequestAuthorization()) return;
  // The answer is the platform's to keep; the game does not act on it.
  trackingPrompt(world())->requestAuthorization([](TrackingStatus) {});
}

bool ATTConsentView::IsDidAcceptConsentView() const { return world().prefs().getInt(kAcceptedKey) != 0; }

void ATTConsentView::Start() {
  for (std::size_t i = 0; i < gameObject().childCount() && !nextButton; ++i)
    nextButton = gameObject().child(i)->getComponentInChildren<UiButton>(true);
  if (nextButton)
    nextButton->onClickCallbacks.push_back(guarded(this, [this] { onConsentViewDidAcceptEvent(); }));
}

void ATTConsentView::onConsentViewDidAcceptEvent() {
  world().prefs().setInt(kAcceptedKey, 1);
  if (ATT::instance) ATT::instance->RequestAuthorizationTracking();
  gameObject().setActive(false);
}

}  // namespace tw
