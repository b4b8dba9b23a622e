// The advertising service of headless runs and of the desktop: no network, a fake full-screen
// video, and outcomes that scripts and tests choose.
//
// Timeline on unscaled time (the game sets time scale 0 while a video plays):
//   initialize -> complete (or failed) after initSeconds
//   load       -> loaded (or failed to load) after loadSeconds; each load takes the next
//                 queued outcome, or the default one, and the loaded ad carries it to its show
//   show       -> show started at the next frame; then, after videoSeconds, show completed
//                 (completed), unless the player skips (skip(): completed(skipped)) or the
//                 outcome says otherwise (Skipped, ShowFailed, Unknown)
// A show fails before it starts when nothing is loaded for the placement or a video is already
// on screen. Each show uses up one loaded ad of its placement, the oldest first.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/device/notification_queue.h"
#include "engine/device/rewarded_ad_service.h"

namespace tw {

// What the next rewarded video does. Scripts name them "completed", "skipped", "loadFailed",
// "showFailed" and "unknown".
enum class AdOutcome { Completed, Skipped, LoadFailed, ShowFailed, Unknown };

std::string_view toString(AdOutcome outcome);
std::optional<AdOutcome> parseAdOutcome(std::string_view name);

struct SimulatedAdSettings {
  bool supported = true;
  double initSeconds = 0.5;
  bool initFails = false;
  double loadSeconds = 0.3;
  // A load asked for before initialization has completed fails (not initialized).
  bool loadNeedsInitialization = true;
  double videoSeconds = 5;
  // How far into the video the skip button appears.
  double skippableAfterSeconds = 0;
  // A Skipped outcome: the simulated player presses skip this far into the video.
  double scriptedSkipSeconds = 2;
  // A ShowFailed outcome fails before the start by default; with this set the video starts and
  // breaks showFailSeconds in, so the game sees "show started" and then "show failed".
  bool showFailsAfterStart = false;
  double showFailSeconds = 1;
  AdOutcome defaultOutcome = AdOutcome::Completed;
};

class SimulatedAdService final : public RewardedAdService {
 public:
  struct InitCall {
    std::string gameId;
    bool testMode;
  };

  SimulatedAdService() = default;
  explicit SimulatedAdService(SimulatedAdSettings settings) : settings_(std::move(settings)) {}

  SimulatedAdSettings& settings() { return settings_; }
  const SimulatedAdSettings& settings() const { return settings_; }

  // --- RewardedAdService -------------------------------------------------------------------
  bool isSupported() const override { return settings_.supported; }
  void initialize(const std::string& gameId, bool testMode, AdInitListener& listener) override;
  void load(const std::string& placement, AdLoadListener& listener) override;
  void show(const std::string& placement, AdShowListener& listener) override;
  void deliverDue() override;

  // --- Scripted outcomes -------------------------------------------------------------------
  // For the next loads, in order; a load with none queued uses settings().defaultOutcome.
  void queueOutcome(AdOutcome outcome) { outcomes_.push_back(outcome); }
  std::size_t queuedOutcomes() const { return outcomes_.size(); }
  void clearQueuedOutcomes() { outcomes_.clear(); }

  // --- The fake video ------------------------------------------------------------------------
  // From show() until the video ends (completed, skipped or failed).
  bool isShowingVideo() const { return video_.has_value(); }
  const std::string& videoPlacement() const;
  // 0 until "show started", then the share of videoSeconds played, up to 1.
  double videoProgress() const;
  bool canSkip() const;
  // The player's skip button; "show completed(skipped)" follows at the next frame. False when
  // the video cannot be skipped now.
  bool skip();
  // The player taps the video; "show clicked" follows at the next frame.
  bool click();

  // --- What happened, for tests and scripted runs --------------------------------------------
  bool isInitialized() const { return initialized_; }
  const std::vector<InitCall>& initializeCalls() const { return initCalls_; }
  const std::vector<std::string>& loadCalls() const { return loadCalls_; }
  const std::vector<std::string>& showCalls() const { return showCalls_; }
  // Ads loaded and not yet shown.
  std::size_t loadedAds() const { return loaded_.size(); }

 private:
  struct LoadedAd {
    std::string placement;
    AdOutcome outcome;
  };
  struct Video {
    std::uint64_t id;
    std::string placement;
    ListenerRef<AdShowListener> listener;
    AdOutcome outcome;
    bool playing = false;
    double startTime = 0;
    bool skipAsked = false;  // the button was pressed; canSkip is false from then on
    bool skipDue = false;    // the press has been handed over: end at this delivery
  };

  AdOutcome takeOutcome();
  void startVideo(std::uint64_t id);
  void advanceVideo();
  double elapsed() const;
  void endVideo(AdCompletion state);
  void breakVideo();
  void failShow(const std::string& placement, AdShowListener& listener, AdShowError error,
                std::string message);

  SimulatedAdSettings settings_;
  NotificationQueue queue_;
  std::deque<AdOutcome> outcomes_;
  std::vector<LoadedAd> loaded_;
  std::optional<Video> video_;
  std::uint64_t nextVideoId_ = 1;
  bool initialized_ = false;
  std::vector<InitCall> initCalls_;
  std::vector<std::string> loadCalls_;
  std::vector<std::string> showCalls_;
};

}  // namespace tw
