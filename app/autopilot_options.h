// The autopilot's options of `thumbworks sim`: --bot, --persona, --hours, --report, --runs and
// --jobs, how they are added to the command line and which combinations make sense.
// Depends on CLI11 (the command line) and sim_command.h (the options they end up in).
#pragma once

#include <string>

#include "autopilot/autopilot_persona.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace tw {

struct SimOptions;

struct AutopilotOptions {
  static constexpr const char* kDefaultPersona = tw::kDefaultPersona;

  bool enabled = false;  // --bot
  std::string persona = kDefaultPersona;
  std::string reportDir;  // --report DIR: empty for no report
  int runs = 1;           // --runs N: seeds seed, seed + 1, ... in separate processes
  int jobs = 1;           // --jobs J: processes at once
};

// Adds the autopilot's options to `sim`. `seconds` is the run-length option already there:
// --hours H is the other way to give it, and one of the two is needed.
void addAutopilotOptions(CLI::App& sim, SimOptions& options, CLI::Option* seconds);

// What is wrong with the combination of options; empty when they fit together.
std::string autopilotOptionsProblem(const SimOptions& options);

}  // namespace tw
