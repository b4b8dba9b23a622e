// The autopilot's command-line options and the combinations refused.
#include "app/autopilot_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "app/number_options.h"
#include "app/sim_command.h"
#include "autopilot/autopilot_persona.h"

namespace tw {

// Adds the options while the caller's `options` stays the place they are written to: the lambdas
// hold it by reference, so it must outlive the parse.
void addAutopilotOptions(CLI::App& sim, SimOptions& options, CLI::Option* seconds) {
  AutopilotOptions& bot = options.bot;
  // Hours are turned into seconds at once, so the run knows one length only: --hours 2 stores
  // 7200. The limit is divided by 3600 to match, and `excludes` keeps --seconds from writing the
  // same field.
  CLI::Option* hours =
      sim.add_option_function<double>(
             "--hours", [&options](double h) { options.seconds = h * 3600; }, "game hours to run")
          ->check(finiteNumberIn(0, kMaxRunSeconds / 3600))
          ->excludes(seconds);
  sim.add_flag("--bot", bot.enabled, "the autopilot plays (docs/autopilot.md)");
  sim.add_option("--persona", bot.persona,
                 "autopilot persona: " + personaList() + "; with a comma list, each is played and compared");
  sim.add_option("--report", bot.reportDir, "folder for the autopilot's timeline, charts and summary");
  sim.add_option("--runs", bot.runs, "autopilot runs, one seed each, in separate processes");
  sim.add_option("--jobs", bot.jobs, "autopilot runs at once");
  // Runs once the sim options are parsed. Neither option can be marked required by itself, as
  // either one will do. The error is a parse error, which main turns into exit code 2.
  sim.callback([seconds, hours] {
    if (seconds->count() == 0 && hours->count() == 0) throw CLI::RequiredError("--seconds or --hours");
  });
}

std::string autopilotOptionsProblem(const SimOptions& options) {
  const AutopilotOptions& bot = options.bot;
  // Compares values with the defaults, so --runs 1 without --bot counts as not given.
  const bool botOnly = !bot.reportDir.empty() || bot.runs != 1 || bot.jobs != 1 ||
                       bot.persona != AutopilotOptions::kDefaultPersona;
  if (!bot.enabled) return botOnly ? "--persona, --report, --runs and --jobs go with --bot" : "";
  const std::vector<std::string> personas = personaNames(bot.persona);
  if (personas.empty()) return "no persona \"" + bot.persona + "\"; personas: " + personaList();
  for (const std::string& name : personas) {
    if (!findPersona(name)) return "no persona \"" + name + "\"; personas: " + personaList();
    // Each persona's name is its folder and its key in the batch's output, so two of the same
    // would collide.
    if (std::count(personas.begin(), personas.end(), name) > 1)
      return "persona \"" + name + "\" is named twice in --persona";
  }
  if (!options.scriptFile.empty()) return "--bot and --script both play: give one of them";
  if (bot.runs < 1 || bot.jobs < 1) return "--runs and --jobs must be 1 or more";
  // Several personas are compared as a batch, even of one run each.
  const bool batch = bot.runs > 1 || personas.size() > 1;
  if (batch && !options.watch.empty()) return "--watch goes with a single run, not with --runs";
  if (batch && !options.save.empty())
    return "--runs would play every run into the same --save file: leave --save out";
  return "";
}

}  // namespace tw
