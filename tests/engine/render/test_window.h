// Opening the real window for the window tests, with the video driver the test program is built
// for (TW_TEST_VIDEO_DRIVER: "x11" under xvfb-run, or "offscreen"). Depends on engine/render.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/game_window.h"

namespace tw::testing {

// Falls back to the other driver when this program's one cannot open a window; null with both
// reasons when neither works. Unpaced and without vsync, so frames run flat out.
inline std::unique_ptr<GameWindow> openTestWindow(std::string& why) {
  WindowSettings settings;
  settings.pace = false;
  settings.vsync = false;
  const std::string driver = TW_TEST_VIDEO_DRIVER;
  const std::string other = driver == "offscreen" ? "x11" : "offscreen";
  std::string error;
  ::setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
  if (auto window = GameWindow::open(settings, error)) return window;
  why = driver + ": " + error;
  ::setenv("SDL_VIDEODRIVER", other.c_str(), 1);
  if (auto window = GameWindow::open(settings, error)) {
    std::fprintf(stderr, "note: %s; testing with %s instead\n", why.c_str(), other.c_str());
    return window;
  }
  why += "; " + other + ": " + error;
  return nullptr;
}

}  // namespace tw::testing
