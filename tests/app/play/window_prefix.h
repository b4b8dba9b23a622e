// How the window tests of `thumbworks play` open their window: the command prefix for a video
// driver ("x11" under Xvfb through xvfb-run, or SDL's "offscreen"), the exit code of a run that
// could not open one, and a run that tells a machine without windows from a broken driver.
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

// Ran: the run opened its window (whatever it exited with). NoWindow: neither driver can open
// one here, so the test skips. OnlyTheOtherDriver: this driver is broken, so the test fails.
enum class WindowOutcome { Ran, NoWindow, OnlyTheOtherDriver };

// Runs `run(prefix)` under `driver`'s window into `result`; when that cannot open one, tries the
// other driver, and a run that opens no window either adds its errors to `result.err`.
template <class Run>
WindowOutcome runInWindow(const std::string& driver, const Run& run, CommandResult& result) {
  const std::string prefix = windowPrefix(driver);
  result = prefix.empty() ? CommandResult{kNoWindow, "", "xvfb-run is not installed\n"} : run(prefix);
  if (result.exitCode != kNoWindow) return WindowOutcome::Ran;
  const std::string other = windowPrefix(otherDriver(driver));
  const CommandResult fallback = other.empty() ? CommandResult{kNoWindow, "", ""} : run(other);
  if (fallback.exitCode != kNoWindow) return WindowOutcome::OnlyTheOtherDriver;
  result.err += fallback.err;
  return WindowOutcome::NoWindow;
}

}  // namespace tw::testing
