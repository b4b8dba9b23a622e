// Holding the time scale at 0 while paused.
#include "engine/render/pause_control.h"

#include "engine/device/device_services.h"
#include "engine/device/simulated_ad_service.h"
#include "engine/world/world.h"

namespace tw {

namespace {

// Swaps the world's time scale for 0 on pause and restores the remembered one on resume; hold
// captures a scale set in between.
bool videoOnScreen(World& world) {
  const auto* ads = DeviceServices::of(world).as<SimulatedAdService>();
  return ads && ads->isShowingVideo();
}

}  // namespace

void PauseControl::setPaused(World& world, bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    resumeScale_ = world.timeScale();
    world.setTimeScale(0);
    return;
  }
  world.setTimeScale(videoOnScreen(world) ? 0 : resumeScale_);
}

void PauseControl::hold(World& world) {
  // A scale of 0 is not recorded here, so repeated calls keep the value to resume with.
  if (!paused_ || world.timeScale() == 0) return;
  resumeScale_ = world.timeScale();
  world.setTimeScale(0);
}

}  // namespace tw
