// The world's platform features: the vibrator, the rewarded ad service, the review service and
// the tracking prompt, each replaceable by the app or a test, and null where the platform has
// none.
//
// Made on first use with the headless defaults: a RecordingVibrator, a SimulatedAdService, a
// SimulatedReviewService and no tracking prompt (as on the shipped phone platform). Reach it with
// DeviceServices::of(world()), which also brings its clock up to the frame, or with
// world().ensureService<DeviceServices>() (the clock then starts at the next frame).
//
// At the start of every frame it gives each feature the world's unscaled time and lets it
// deliver the notifications that are due, so every answer arrives on the game thread, in a
// later frame than the call, and keeps coming while the time scale is 0.
//
// Do not keep the pointers it returns across frames: a feature may be replaced. One replaced
// while it is delivering lives until the delivery is over.
#pragma once

#include <memory>
#include <vector>

#include "engine/device/review_service.h"
#include "engine/device/rewarded_ad_service.h"
#include "engine/device/tracking_prompt.h"
#include "engine/device/vibrator.h"
#include "engine/world/world_service.h"

namespace tw {

class DeviceServices final : public WorldService {
 public:
  DeviceServices();
  ~DeviceServices() override;

  static DeviceServices& of(World& world);

  Vibrator* vibrator() const { return vibrator_.get(); }
  RewardedAdService* ads() const { return ads_.get(); }
  ReviewService* review() const { return review_.get(); }
  TrackingPrompt* trackingPrompt() const { return tracking_.get(); }

  // Null makes the feature absent. The new feature's clock is set to this frame's time.
  void setVibrator(std::unique_ptr<Vibrator> vibrator);
  void setAds(std::unique_ptr<RewardedAdService> ads);
  void setReview(std::unique_ptr<ReviewService> review);
  void setTrackingPrompt(std::unique_ptr<TrackingPrompt> prompt);

  // The installed feature of that concrete type, or null: as<SimulatedAdService>() for the
  // fake video's renderer and for scripted outcomes, as<RecordingVibrator>() in tests.
  template <class T>
  T* as() const;

  // Real seconds since the world began, as of this frame's start.
  double now() const { return now_; }

  void onFrameBegin(World& world) override;

 private:
  template <class T>
  void replace(std::unique_ptr<T>& slot, std::unique_ptr<T> next);
  void syncTime(double unscaledTime);
  void syncTrace(const World& world);

  std::unique_ptr<Vibrator> vibrator_;
  std::unique_ptr<RewardedAdService> ads_;
  std::unique_ptr<ReviewService> review_;
  std::unique_ptr<TrackingPrompt> tracking_;
  double now_ = 0;
  EventTrace* trace_ = nullptr;
  const World* world_ = nullptr;
  bool delivering_ = false;
  std::vector<std::unique_ptr<DeviceFeature>> retired_;
};

template <class T>
T* DeviceServices::as() const {
  if (auto* t = dynamic_cast<T*>(vibrator_.get())) return t;
  if (auto* t = dynamic_cast<T*>(ads_.get())) return t;
  if (auto* t = dynamic_cast<T*>(review_.get())) return t;
  return dynamic_cast<T*>(tracking_.get());
}

}  // namespace tw
