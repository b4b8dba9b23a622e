// A stand-in for the game's ad wrapper in the renderer's tests: initialises the simulated
// service, loads a placement and shows it when loaded, and keeps the outcome.
#pragma once

#include <optional>
#include <string>

#include "engine/device/device_services.h"
#include "engine/device/simulated_ad_service.h"
#include "engine/world/world.h"

namespace tw::testing {

class VideoViewer : public AdInitListener, public AdLoadListener, public AdShowListener {
 public:
  explicit VideoViewer(World& world) : world_(world) {}

  SimulatedAdService& ads() { return *DeviceServices::of(world_).as<SimulatedAdService>(); }
  void start() {
    ads().initialize("1234567", true, *this);
    loadWanted_ = true;
  }

  void onInitializationComplete() override {
    if (loadWanted_) ads().load("Rewarded_Video", *this);
  }
  void onInitializationFailed(AdInitError, const std::string&) override {}
  void onAdLoaded(const std::string& placement) override { ads().show(placement, *this); }
  void onAdFailedToLoad(const std::string&, AdLoadError, const std::string&) override {}
  void onShowStarted(const std::string&) override { world_.setTimeScale(0); }
  void onShowClicked(const std::string&) override { ++clicks; }
  void onShowFailed(const std::string&, AdShowError, const std::string&) override {}
  void onShowCompleted(const std::string&, AdCompletion state) override {
    world_.setTimeScale(1);
    outcome = state;
  }

  std::optional<AdCompletion> outcome;
  int clicks = 0;

 private:
  World& world_;
  bool loadWanted_ = false;
};

}  // namespace tw::testing
