// The autopilot inside one `thumbworks sim --bot` or `play --bot` run, whatever the level: it
// picks the level's strategy (strategy_registry.h) once the scene has started, lets it play before
// every frame and observe after every frame, and at the end writes the report (--report DIR) and
// gives the summary for the printed output.
// Depends on autopilot_hud.h, autopilot_persona.h (the default persona), level_strategy.h,
// strategy_registry.h and report_writer.h.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "autopilot/autopilot_hud.h"
#include "autopilot/autopilot_persona.h"
#include "autopilot/level_strategy.h"
#include "engine/world/type_info.h"

namespace tw {

class World;

class AutopilotSession {
 public:
  // What a run tells the session about itself, whichever command started it.
  struct Setup {
    std::string level;  // the level's name or the scene file, for the summary
    std::string persona = kDefaultPersona;
    std::string reportDir;  // empty: no report folder
    std::uint64_t seed = 1;
    double fps = 60;  // frames per game second, for the summary
  };

  // Null with `error` when the setup names no persona.
  static std::unique_ptr<AutopilotSession> create(const Setup& setup, std::string& error);

  // Why the autopilot cannot play `level` in `world` once its scene has started (no strategy for
  // the level, or no player of it to steer); empty when it can.
  static std::string playProblem(World& world, const std::string& level);

  void beforeFrame(World& world);
  // `runSeconds`: game seconds since the run began, this frame included.
  void afterFrame(World& world, double runSeconds);
  // The run's summary (and its report folder, when one was asked for) as `out`; false with
  // `error` when the report cannot be written.
  bool finish(World& world, double runSeconds, Json& out, std::string& error);

 private:
  AutopilotSession(const Setup& setup, const Persona& persona);

  std::string level_;
  std::string reportDir_;
  std::uint64_t seed_;
  double fps_;
  Persona persona_;
  std::unique_ptr<LevelStrategy> strategy_;  // picked once the level's scene has started
  std::optional<HudHands> hands_;
};

}  // namespace tw
