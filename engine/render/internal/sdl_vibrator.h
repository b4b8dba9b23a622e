// The device's Vibrator on the desktop: the connected gamepad's rumble. It names the pad by its
// SDL instance id and looks it up on each call, so a pad pulled out mid-game simply stops
// rumbling. Private to engine/render.
#pragma once

#include <SDL.h>

#include "engine/device/vibrator.h"

namespace tw {

class SdlVibrator final : public Vibrator {
 public:
  explicit SdlVibrator(SDL_JoystickID pad) : pad_(pad) {}

  SDL_JoystickID pad() const { return pad_; }
  bool hasVibrator() const override;
  void vibrate(int milliseconds) override;

 private:
  SDL_JoystickID pad_;
};

}  // namespace tw
