// Gamepad rumble through SDL.
#include "engine/render/internal/sdl_vibrator.h"

#include <algorithm>

namespace tw {

Uint32 SdlVibrator::rumbleLength(int milliseconds) {
  return static_cast<Uint32>(std::clamp(milliseconds, 0, kMaxMilliseconds));
}

bool SdlVibrator::hasVibrator() const {
  SDL_GameController* controller = SDL_GameControllerFromInstanceID(pad_);
  return controller && SDL_GameControllerHasRumble(controller);
}

void SdlVibrator::vibrate(int milliseconds) {
  const Uint32 length = rumbleLength(milliseconds);
  if (length == 0) return;
  SDL_GameController* controller = SDL_GameControllerFromInstanceID(pad_);
  if (!controller) return;
  SDL_GameControllerRumble(controller, 0xC000, 0xC000, length);
  traceEvent("vibration", {{"milliseconds", milliseconds}});
}

}  // namespace tw
