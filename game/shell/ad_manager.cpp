// The rewarded-offer wrapper: initialisation, load, show, pause and resume, the reward.
#include "game/shell/ad_manager.h"

#include <algorithm>
#include <utility>

#include "engine/device/device_services.h"
#include "engine/platform/log.h"
#include "engine/world/world.h"
#include "game/shell/att.h"
#include "game/shell/sound_haptic_manager.h"
#include "game/shell/ui_manager.h"

namespace tw {

// The listener of one show: it knows whether its own video started.
class AdManager::ShowRequest final : public AdShowListener {
 public:
  explicit ShowRequest(AdManager& owner) : owner_(owner) {}

  bool finished() const { return finished_; }

  void onShowStarted(const std::string& placement) override {
    started_ = true;
    owner_.onShowStarted(placement);
  }
  void onShowClicked(const std::string& placement) override { owner_.onShowClicked(placement); }
  void onShowFailed(const std::string& placement, AdShowError error, const std::string& message) override {
    finished_ = true;
    owner_.onShowFailed(placement, error, message, started_);
  }
  void onShowCompleted(const std::string& placement, AdCompletion state) override {
    finished_ = true;
    owner_.onShowCompleted(placement, state);
  }

 private:
  AdManager& owner_;
  bool started_ = false;
  bool finished_ = false;
};

AdManager::AdManager() = default;
AdManager::~AdManager() = default;

RewardedAdService* AdManager::ads() const { return DeviceServices::of(world()).ads(); }

void AdManager::Awake() {
  claimInstance();
  // The shipped build is the Android one; an iOS build copies the iOS settings instead.
  gameID = androidGameId;
  rewardVideoAdId = rewardVideoAdId_android;
}

void AdManager::Start() {
  gameObject().setName("AdManager");
  InitAds();
}

void AdManager::OnDestroy() { releaseInstance(); }

void AdManager::InitAds() {
  RewardedAdService* service = ads();
  if (!service || !service->isSupported()) return;
  service->initialize(gameID, false, *this);
}

void AdManager::onInitializationComplete() {
  isInitialized = true;
  // Both are single instances of the scene; without either there is nothing to ask.
  if (ATT::instance && UiManager::instance)
    ATT::instance->RequestPermissionPopup(UiManager::instance->attConsentView.get());
}

void AdManager::onInitializationFailed(AdInitError /*error*/, const std::string& message) {
  logWarning("ads: onInitializationFailed: " + message);
}

void AdManager::ShowRewardVideo() {
  // Not gated on isInitialized: a request made too early goes to the service unchanged.
  if (RewardedAdService* service = ads()) service->load(rewardVideoAdId, *this);
}

void AdManager::onAdLoaded(const std::string& placement) {
  RewardedAdService* service = ads();
  if (!service) return;
  // Shows whose outcome has arrived are done with; this is never called from inside one.
  std::erase_if(shows_, [](const auto& show) { return show->finished(); });
  shows_.push_back(std::make_unique<ShowRequest>(*this));
  service->show(placement, *shows_.back());
}

void AdManager::onAdFailedToLoad(const std::string& placement, AdLoadError error,
                                 const std::string& message) {
  logWarning("ads: onAdFailedToLoad: placement " + placement + ", error " + std::string(toString(error)) +
             ", " + message);
}

void AdManager::onShowStarted(const std::string& /*placement*/) {
  world().setTimeScale(0);
  if (SoundHapticManager::instance) SoundHapticManager::instance->PauseBG();
}

void AdManager::onShowClicked(const std::string& placement) { logInfo("ads: onShowClicked: " + placement); }

void AdManager::onShowFailed(const std::string& /*placement*/, AdShowError /*error*/,
                             const std::string& message, bool afterStart) {
  logWarning("ads: onShowFailed: " + message);
  // A video that broke off after it started paused the game; it must not stay paused.
  if (afterStart) resumeGame();
}

void AdManager::onShowCompleted(const std::string& placement, AdCompletion state) {
  resumeGame();
  if (state == AdCompletion::Completed && placement == rewardVideoAdId) OnRewardedVideoEvent();
}

void AdManager::resumeGame() {
  // Always 1, not whatever it was before the video.
  world().setTimeScale(1);
  if (SoundHapticManager::instance) SoundHapticManager::instance->PlayBG();
}

void AdManager::SetPendingReward(std::string_view kind, Component& panel, std::function<void()> grant) {
  rewardType = std::string(kind);
  rewards_.insert_or_assign(rewardType, PendingReward{&panel, std::move(grant)});
}

Component* AdManager::pendingRewardPanel(std::string_view kind) const {
  auto pending = rewards_.find(kind);
  return pending == rewards_.end() ? nullptr : pending->second.panel.get();
}

void AdManager::OnRewardedVideoEvent() {
  // An exact, case-sensitive match: "revival" grants nothing.
  auto pending = rewards_.find(rewardType);
  if (pending == rewards_.end() || !pending->second.panel || !pending->second.grant) return;
  // A copy: the grant may ask for the next offer and so replace the entry it runs from.
  const std::function<void()> grant = pending->second.grant;
  grant();
}

}  // namespace tw
