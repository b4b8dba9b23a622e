// The world's platform features; see device_services.h. Depends on the world for its clock.
#include "engine/device/device_services.h"

#include <utility>

#include "engine/device/recording_vibrator.h"
#include "engine/device/simulated_ad_service.h"
#include "engine/device/simulated_review_service.h"
#include "engine/world/world.h"

namespace tw {

DeviceServices::DeviceServices()
    : vibrator_(std::make_unique<RecordingVibrator>()),
      ads_(std::make_unique<SimulatedAdService>()),
      review_(std::make_unique<SimulatedReviewService>()) {}

DeviceServices::~DeviceServices() = default;

DeviceServices& DeviceServices::of(World& world) {
  DeviceServices& device = world.ensureService<DeviceServices>();
  device.syncTime(world.time().unscaledTime);
  device.syncTrace(world);
  return device;
}

void DeviceServices::syncTrace(const World& world) {
  if (trace_ == world.trace() && world_ == &world) return;
  trace_ = world.trace();
  world_ = &world;
  DeviceFeature* features[] = {vibrator_.get(), ads_.get(), review_.get(), tracking_.get()};
  for (DeviceFeature* f : features)
    if (f) f->setTrace(trace_, world_);
}

void DeviceServices::syncTime(double unscaledTime) {
  now_ = unscaledTime;
  DeviceFeature* features[] = {vibrator_.get(), ads_.get(), review_.get(), tracking_.get()};
  for (DeviceFeature* f : features)
    if (f) f->setTime(unscaledTime);
}

template <class T>
void DeviceServices::replace(std::unique_ptr<T>& slot, std::unique_ptr<T> next) {
  if (next) {
    next->setTime(now_);
    next->setTrace(trace_, world_);
  }
  std::unique_ptr<T> old = std::exchange(slot, std::move(next));
  // A listener may swap a feature from inside that feature's own notification; the old one is
  // still running then and must outlive the delivery.
  if (delivering_ && old) retired_.push_back(std::move(old));
}

void DeviceServices::setVibrator(std::unique_ptr<Vibrator> vibrator) {
  replace(vibrator_, std::move(vibrator));
}
void DeviceServices::setAds(std::unique_ptr<RewardedAdService> ads) { replace(ads_, std::move(ads)); }
void DeviceServices::setReview(std::unique_ptr<ReviewService> review) { replace(review_, std::move(review)); }
void DeviceServices::setTrackingPrompt(std::unique_ptr<TrackingPrompt> prompt) {
  replace(tracking_, std::move(prompt));
}

void DeviceServices::onFrameBegin(World& world) {
  // Every clock first, so a notification handler that vibrates records this frame's time.
  syncTime(world.time().unscaledTime);
  syncTrace(world);
  delivering_ = true;
  // Read each slot afresh: a handler may have replaced or removed a later one.
  if (ads_) ads_->deliverDue();
  if (review_) review_->deliverDue();
  if (tracking_) tracking_->deliverDue();
  if (vibrator_) vibrator_->deliverDue();
  delivering_ = false;
  retired_.clear();
}

}  // namespace tw
