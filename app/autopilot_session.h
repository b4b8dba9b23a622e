// The autopilot inside one `thumbworks sim --bot` or `play --bot` run: it finds the farm once the
// scene has started, plays before every frame, observes after every frame, and at the end writes
// the report (--report DIR) and gives the summary for the printed output.
// Depends on autopilot.h, autopilot_farm.h, autopilot_hud.h, autopilot_observer.h,
// autopilot_options.h (the default persona) and report_writer.h.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/autopilot.h"
#include "app/autopilot_farm.h"
#include "app/autopilot_hud.h"
#include "app/autopilot_observer.h"
#include "app/autopilot_options.h"
#include "engine/world/type_info.h"

namespace tw {

struct SimOptions;
class World;

class AutopilotSession {
 public:
  // What a run tells the session about itself, whichever command started it.
  struct Setup {
    std::string level;  // the level's name or the scene file, for the summary
    std::string persona = AutopilotOptions::kDefaultPersona;
    std::string reportDir;  // empty: no report folder
    std::uint64_t seed = 1;
    double fps = 60;  // frames per game second, for the summary
  };

  // Null with `error` when the options name no persona.
  static std::unique_ptr<AutopilotSession> create(const SimOptions& options, std::string& error);
  static std::unique_ptr<AutopilotSession> create(const Setup& setup, std::string& error);

  // Whether the autopilot has a farm to play in `world` once its scene has started: the
  // egg-farm player and the character its stick moves.
  static bool canPlay(World& world);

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
  Autopilot pilot_;
  EconomyObserver observer_;
  std::optional<FarmView> view_;
  std::optional<HudHands> hands_;
  bool observing_ = false;
};

}  // namespace tw
