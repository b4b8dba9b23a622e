// How the window tests of `thumbworks play` open their window: the command prefix for a video
// driver ("x11" under Xvfb through xvfb-run, or SDL's "offscreen"), and the exit code of a run
// that could not open one.
#pragma once

#include <string>

#include "tests/app/cli/run_command.h"

namespace tw::testing {

inline constexpr int kNoWindow = 3;

// Empty when the driver needs xvfb-run and it is not installed.
inline std::string windowPrefix(const std::string& driver) {
  if (driver == "offscreen") return "env SDL_VIDEODRIVER=offscreen";
  if (std::string(TW_XVFB_RUN).empty()) return "";
  return quote(TW_XVFB_RUN) + " -a -s '-screen 0 1280x720x24' env SDL_VIDEODRIVER=x11";
}

inline std::string otherDriver(const std::string& driver) {
  return driver == "offscreen" ? "x11" : "offscreen";
}

}  // namespace tw::testing
