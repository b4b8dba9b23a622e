// Gamepad rumble through SDL.
#include "engine/render/internal/sdl_vibrator.h"

#include <algorithm>

namespace tw {

bool SdlVibrator::hasVibrator() const {
  SDL_GameController* controller = SDL_GameControllerFromInstanceID(pad_);
  return controller && SDL_GameControllerHasRumble(controller);
}

void SdlVibrator::vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  SDL_GameController* controller = SDL_GameControllerFromInstanceID(pad_);
  if (!controller) return;
  const auto ms = static_cast<Uint32>(std::min(milliseconds, 5000));
  SDL_GameControllerRumble(controller, 0xC000, 0xC000, ms);
}

}  // namespace tw
