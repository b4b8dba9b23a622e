// A stand-in for the game's ad wrapper: shows every placement that reports loaded, pauses the
// world while a video is on screen, and writes each notification with the frame and the clocks
// it arrived at. Flags any notification that arrives inside one of its own calls.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/device/device_services.h"
#include "engine/device/simulated_ad_service.h"
#include "engine/world/world.h"

namespace tw::testing {

// Drives a world's ad service from device tests and keeps a log of its answers. initialize and
// requestVideo call the service, a loaded answer leads straight into show, and the start and
// completion of a show set the time scale to 0 and 1. The callbacks go through note, which stamps
// each event from the world's frame time. The Calling guard raises a counter around calls into the
// service, so note can tell an answer given inside a call from one given in a later frame. runFor
// steps the world so that answers can arrive.
inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr char kPlacement[] = "Rewarded_Video";

struct AdEvent {
  std::string what;
  std::int64_t frame;
  double unscaled;
  double scaled;
};

class AdRecorder : public AdInitListener, public AdLoadListener, public AdShowListener {
 public:
  explicit AdRecorder(World& world) : world_(world) {}

  void initialize(const std::string& gameId = "1234567") {
    Calling c(*this);
    ads().initialize(gameId, false, *this);
  }
  void requestVideo(const std::string& placement = kPlacement) {
    Calling c(*this);
    ads().load(placement, *this);
  }

  void onInitializationComplete() override { note("initComplete"); }
  void onInitializationFailed(AdInitError error, const std::string&) override {
    note("initFailed(" + std::string(toString(error)) + ")");
  }
  void onAdLoaded(const std::string& placement) override {
    note("loaded(" + placement + ")");
    // Placed after note, because the load answer itself must find the counter at zero. From here
    // on a notification raised inside show fails the test.
    Calling c(*this);
    ads().show(placement, *this);
  }
  void onAdFailedToLoad(const std::string& placement, AdLoadError error, const std::string&) override {
    note("loadFailed(" + placement + ", " + std::string(toString(error)) + ")");
  }
  void onShowStarted(const std::string& placement) override {
    note("started(" + placement + ")");
    world_.setTimeScale(0);
  }
  void onShowClicked(const std::string& placement) override { note("clicked(" + placement + ")"); }
  void onShowFailed(const std::string& placement, AdShowError error, const std::string&) override {
    note("showFailed(" + placement + ", " + std::string(toString(error)) + ")");
  }
  void onShowCompleted(const std::string& placement, AdCompletion state) override {
    note("completed(" + placement + ", " + std::string(toString(state)) + ")");
    world_.setTimeScale(1);
  }

  const std::vector<AdEvent>& events() const { return events_; }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : events_) out.push_back(e.what);
    return out;
  }
  // Gives the first match, or null if there is none. The pointer refers into events_, so a later
  // notification or clear() can invalidate it.
  const AdEvent* find(const std::string& what) const {
    for (const auto& e : events_)
      if (e.what == what) return &e;
    return nullptr;
  }
  void clear() { events_.clear(); }

 private:
  struct Calling {
    // A count, unlike a flag, keeps an outer guard in force when a nested one ends.
    explicit Calling(AdRecorder& r) : r(r) { ++r.calling_; }
    ~Calling() { --r.calling_; }
    AdRecorder& r;
  };

  // Looked up on each call, so a replaced service is picked up. The world must have an ad service,
  // since the pointer is dereferenced unchecked.
  RewardedAdService& ads() { return *DeviceServices::of(world_).ads(); }
  void note(std::string what) {
    EXPECT_EQ(calling_, 0) << what << " arrived inside the call that asked for it";
    const FrameTime& t = world_.time();
    events_.push_back({std::move(what), t.frameCount, t.unscaledTime, t.time});
  }

  World& world_;
  int calling_ = 0;
  std::vector<AdEvent> events_;
};

inline void runFor(World& world, double seconds, double dt = kFrame) {
  // Adding 0.5 rounds to the nearest whole frame: 0.5 s at 1/60 gives 30 steps even if the
  // quotient falls just under 30.
  const int frames = static_cast<int>(seconds / dt + 0.5);
  for (int i = 0; i < frames; ++i) world.step(dt);
}

}  // namespace tw::testing
