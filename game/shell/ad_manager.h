// The game's single wrapper around the advertising service, for its one kind of advertisement:
// the rewarded offer the player asks for from a panel's free button. While a video is on screen
// the game is paused (time scale 0, music paused); it resumes when the video ends, whatever the
// outcome, and a video watched to the end grants the pending reward ("Revival" or "Upgrade")
// to the panel that asked last.
//
// The wrapper knows no level's panels: the asking panel hands over, with the kind of its reward,
// what to do when the video was watched to the end. The wrapper keeps one pending reward per
// kind and grants the one `rewardType` names, unless its panel was destroyed meanwhile.
//
// Every notification of the service arrives on the game thread (DeviceServices). Each show is
// told its outcome through a listener of its own, so a show that fails before it started (a
// second video asked for while one plays) never resumes the game under the running one.
// Depends on engine/device, the sound manager, the HUD and tracking consent.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/rewarded_ad_service.h"
#include "engine/reflect/reflect.h"
#include "game/kit/single_instance.h"

namespace tw {

class AdManager : public Component,
                  public AdInitListener,
                  public AdLoadListener,
                  public SingleInstance<AdManager> {
  TW_COMPONENT(AdManager)

  static constexpr std::string_view kRevival = "Revival";
  static constexpr std::string_view kUpgrade = "Upgrade";

  std::string iOSGameId;
  std::string androidGameId;
  std::string rewardVideoAdId_iOS;
  std::string rewardVideoAdId_android;
  std::string gameID;
  std::string rewardVideoAdId;
  std::string rewardType;
  bool isInitialized = false;

  // Initialises the service when it is supported on this device.
  void InitAds();
  // Asks the service to load the rewarded placement; a loaded one is shown at once.
  void ShowRewardVideo();
  // Makes `grant` the pending reward of `kind` and `kind` the one the next completed video
  // grants. `grant` runs only while `panel`, the panel that asks, exists. The panel calls
  // ShowRewardVideo next.
  void SetPendingReward(std::string_view kind, Component& panel, std::function<void()> grant);
  // The panel whose reward of `kind` is pending, or null (none asked, or it was destroyed).
  Component* pendingRewardPanel(std::string_view kind) const;
  // Grants the pending reward of the kind in rewardType to the panel that asked for it.
  void OnRewardedVideoEvent();

  // --- Advertising service notifications ----------------------------------------------------
  void onInitializationComplete() override;
  void onInitializationFailed(AdInitError error, const std::string& message) override;
  void onAdLoaded(const std::string& placement) override;
  void onAdFailedToLoad(const std::string& placement, AdLoadError error, const std::string& message) override;
  // Of the show listener that each show is given.
  void onShowStarted(const std::string& placement);
  void onShowClicked(const std::string& placement);
  void onShowFailed(const std::string& placement, AdShowError error, const std::string& message,
                    bool afterStart);
  void onShowCompleted(const std::string& placement, AdCompletion state);

  AdManager();
  ~AdManager() override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  template <class R>
  static void describe(R& r) {
    r.field("iOSGameId", &AdManager::iOSGameId)
        .field("androidGameId", &AdManager::androidGameId)
        .field("rewardVideoAdId_iOS", &AdManager::rewardVideoAdId_iOS)
        .field("rewardVideoAdId_android", &AdManager::rewardVideoAdId_android)
        .field("gameID", &AdManager::gameID)
        .field("rewardVideoAdId", &AdManager::rewardVideoAdId)
        .field("rewardType", &AdManager::rewardType)
        .field("isInitialized", &AdManager::isInitialized)
        .method("InitAds", &AdManager::InitAds)
        .method("ShowRewardVideo", &AdManager::ShowRewardVideo);
  }

 private:
  class ShowRequest;
  struct PendingReward {
    Ref<Component> panel;
    std::function<void()> grant;
  };

  RewardedAdService* ads() const;
  // The game goes on after a video: time scale 1 and the music, as the sound setting allows.
  void resumeGame();

  std::vector<std::unique_ptr<ShowRequest>> shows_;
  // Kept between offers, as the kind's last asker is who a later completed video rewards.
  std::map<std::string, PendingReward, std::less<>> rewards_;
};

}  // namespace tw
