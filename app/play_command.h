// `thumbworks play`: the desktop game in a window, the egg farm by default. Without a display
// it says so and fails, and scripts/play decides what to run instead.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tw {

struct PlayOptions {
  std::string level;  // empty: "eggfarm" when the build list has it, else "demo"
  std::string scene;  // a scene file instead of a level (tests and content work)
  std::string save;   // empty: PrefStore::defaultPath()
  std::string screenshot;
  double after = 0;  // seconds of play before the screenshot is taken and the game ends
  bool lowPower = false;
  bool frameStats = false;  // print the frame times as JSON on stdout at the end
};

// The level played when none is named.
std::string defaultPlayLevel(const std::vector<std::pair<std::string, int>>& levels);

// Returns the exit code: 0 played (or the screenshot was written), 1 the game could not start
// (content, save file, screenshot), 2 bad arguments, 3 no window could be opened.
int runPlay(const PlayOptions& options);

}  // namespace tw
