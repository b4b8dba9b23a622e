// One `sim --bot` or `play --bot` run: the level's strategy, and the run's summary and report.
#include "autopilot/autopilot_session.h"

#include "autopilot/report_writer.h"
#include "autopilot/run_record.h"
#include "autopilot/strategy_registry.h"

namespace tw {

std::unique_ptr<AutopilotSession> AutopilotSession::create(const Setup& setup, std::string& error) {
  const Persona* persona = findPersona(setup.persona);
  if (!persona) {
    // For a persona "fast" this reads: no persona "fast"; personas: casual, focused, adwatcher.
    error = "no persona \"" + setup.persona + "\"; personas: " + personaList();
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<AutopilotSession>(new AutopilotSession(setup, *persona));
}

std::string AutopilotSession::playProblem(World& world, const std::string& level) {
  return strategyProblem(level, world);
}

AutopilotSession::AutopilotSession(const Setup& setup, const Persona& persona)
    : level_(setup.level),
      reportDir_(setup.reportDir),
      seed_(setup.seed),
      fps_(setup.fps),
      persona_(persona) {}

void AutopilotSession::beforeFrame(World&) {
  // Does nothing until afterFrame has found a strategy. That step fills hands_ too, which the
  // dereference relies on; finish may pick a strategy without hands, so no frame may follow it.
  if (strategy_) strategy_->beforeFrame(*hands_);
}

void AutopilotSession::afterFrame(World& world, double runSeconds) {
  if (!strategy_) {
    // A start-up scene shows which level it hands over to only once that level's player is there.
    const StrategyEntry* entry = findStrategy(level_, world);
    if (!entry) return;
    strategy_ = entry->make(persona_, seed_);
    // The hands keep a pointer to this world, so it must outlive them, and later frames must pass
    // the same one.
    hands_.emplace(world);
  }
  strategy_->afterFrame(world, runSeconds);
}

bool AutopilotSession::finish(World& world, double runSeconds, Json& out, std::string& error) {
  RunRecord run;
  run.level = level_;
  run.persona = persona_.name;
  run.seed = seed_;
  run.fps = fps_;
  run.gameSeconds = runSeconds;
  if (!strategy_) {
    // A run that ends before a frame found the strategy still gets its report, from one that has
    // observed no frames.
    if (const StrategyEntry* entry = findStrategy(level_, world)) strategy_ = entry->make(persona_, seed_);
  }
  if (strategy_) strategy_->report(world, runSeconds, run);

  // Filled before the folder is written, so the caller has the summary even when the report fails
  // and this returns false.
  out = runSummary(run);
  if (reportDir_.empty()) return true;
  out["report"] = reportDir_;
  return writeRunReport(reportDir_, run, error);
}

}  // namespace tw
