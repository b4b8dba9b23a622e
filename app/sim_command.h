// `thumbworks sim`: the game run headless with a fixed frame time, seeded randomness and a
// UTC clock that starts at a given second and moves with game time. Prints one JSON object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/autopilot_options.h"

namespace tw {

struct SimOptions {
  // 2026-01-01 00:00:00 UTC: a fixed default keeps runs without --utc reproducible.
  static constexpr std::int64_t kDefaultUtc = 1767225600;

  std::string level;
  std::string scene;
  double seconds = 0;
  std::uint64_t seed = 1;
  std::int64_t utc = kDefaultUtc;
  std::string save;  // empty: a store in memory, so a headless run never touches a real save
  std::string prefsFile;
  std::vector<std::string> watch;
  std::string scriptFile;
  std::string traceFile;  // --trace FILE: one JSON line per event (docs/cli.md)
  double fps = 60;
  AutopilotOptions bot;  // --bot and its options (app/autopilot_options.h)
};

// Returns the exit code.
int runSim(const SimOptions& options);

}  // namespace tw
