// The clock of one world: scaled game time, the frame's delta and the physics step.
#pragma once

#include <cstdint>

namespace tw {

struct FrameTime {
  static constexpr double kFixedDeltaTime = 0.02;
  // A frame longer than this (a hitch, a debugger pause) counts as this long, so the game
  // catches up in a bounded number of physics steps instead of spiralling.
  static constexpr double kMaxDeltaTime = 1.0 / 3.0;

  double time = 0;          // scaled seconds since the world began
  double unscaledTime = 0;  // real seconds since the world began
  double deltaTime = 0;     // this frame's scaled seconds; the physics step inside physics steps
  double unscaledDeltaTime = 0;
  double timeScale = 1;  // 0 pauses sequences, delayed calls, tweens, physics and agents
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace tw
