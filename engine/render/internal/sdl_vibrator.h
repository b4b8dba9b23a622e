// The device's Vibrator on the desktop: the connected gamepad's rumble. It names the pad by its
// SDL instance id and looks it up on each call, so a pad pulled out mid-game simply stops
// rumbling. Private to engine/render.
#pragma once

#include <SDL.h>

#include "engine/device/vibrator.h"

namespace tw {

class SdlVibrator final : public Vibrator {
 public:
  // SDL stops the rumble by itself after the length it is given; a runaway length must not leave
  // the pad shaking for a minute.
  static constexpr int kMaxMilliseconds = 5000;

  explicit SdlVibrator(SDL_JoystickID pad) : pad_(pad) {}

  // How long the pad rumbles for a vibration of `milliseconds`: 0 (no rumble at all: SDL would
  // take 0 as "until told to stop") for 0 or less, at most kMaxMilliseconds.
  static Uint32 rumbleLength(int milliseconds);

  SDL_JoystickID pad() const { return pad_; }
  bool hasVibrator() const override;
  void vibrate(int milliseconds) override;

 private:
  SDL_JoystickID pad_;
};

}  // namespace tw
