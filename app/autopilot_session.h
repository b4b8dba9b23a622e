// The autopilot inside one `thumbworks sim --bot` run: it finds the farm once the scene has
// started, plays before every frame, observes after every frame, and at the end writes the
// report (--report DIR) and gives the summary for the printed output.
// Depends on autopilot.h, autopilot_farm.h, autopilot_hud.h, autopilot_observer.h and
// report_writer.h.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/autopilot.h"
#include "app/autopilot_farm.h"
#include "app/autopilot_hud.h"
#include "app/autopilot_observer.h"
#include "engine/reflect/type_info.h"

namespace tw {

struct SimOptions;
class World;

class AutopilotSession {
 public:
  // Null with `error` when the options name no persona.
  static std::unique_ptr<AutopilotSession> create(const SimOptions& options, std::string& error);

  void beforeFrame(World& world);
  // `runSeconds`: game seconds since the run began, this frame included.
  void afterFrame(World& world, double runSeconds);
  // The run's summary (and its report folder, when one was asked for) as `out`; false with
  // `error` when the report cannot be written.
  bool finish(World& world, double runSeconds, Json& out, std::string& error);

 private:
  AutopilotSession(const SimOptions& options, const Persona& persona);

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
