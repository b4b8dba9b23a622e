// `thumbworks play`: the desktop game in a window, the egg farm by default. Without a display
// it says so and fails, and scripts/play decides what to run instead. With --bot the autopilot
// of `sim --bot` plays in the window (autopilot/autopilot_session.h), into a save of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/autopilot_options.h"

namespace tw {

struct PlayOptions {
  std::string level;  // empty: "eggfarm" when the build list has it, else "demo"
  std::string scene;  // a scene file instead of a level (tests and content work)
  std::string save;   // empty: PrefStore::defaultPath(), or with --bot a temporary save
  std::string screenshot;
  double after = 0;                   // seconds of play before the screenshot is taken and the game ends
  std::optional<double> seconds;      // close after this many seconds of play (unscaled time)
  std::optional<std::uint64_t> seed;  // the world's random source and the autopilot's
  bool lowPower = false;
  float renderScale = 0;   // --render-scale: 0 automatic, else 0.25..1 of the window's resolution
  int windowWidth = 1280;  // --window WxH: the window's size in points
  int windowHeight = 720;
  bool frameStats = false;  // print the frame times as JSON on stdout at the end
  std::string traceFile;    // --trace FILE: one JSON line per event (docs/cli.md)
  std::string scriptFile;   // --script FILE: timed player actions, as for `sim --script`
  bool bot = false;
  std::string persona = AutopilotOptions::kDefaultPersona;
  std::string reportDir;  // --report DIR with --bot: the autopilot's report folder
};

// The level played when none is named.
std::string defaultPlayLevel(const std::vector<std::pair<std::string, int>>& levels);

// Returns the exit code: 0 played (or the screenshot was written), 1 the game could not start
// (content, save file, screenshot, report), 2 bad arguments (a level the autopilot cannot play
// among them), 3 no window could be opened.
int runPlay(const PlayOptions& options);

}  // namespace tw
