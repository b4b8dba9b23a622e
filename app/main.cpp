// thumbworks: the game and its headless tools.
//   thumbworks sim ...    the game run headless (docs/cli.md)
//   thumbworks check ...  the content checker
//   thumbworks play ...   the desktop game
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/autopilot_options.h"
#include "app/check_command.h"
#include "app/number_options.h"
#include "app/play_command.h"
#include "app/sim_command.h"
#include "autopilot/autopilot_persona.h"
#include "engine/platform/clock.h"

// Describes the three subcommands, parses once, then hands over to the chosen one. Bad usage
// returns 2; otherwise the exit code is the subcommand's own.
int main(int argc, char** argv) {
  CLI::App app{"thumbworks: a one-thumb idle-arcade game"};
  app.require_subcommand(1);

  // The parser holds references to these option structs and writes into them during the parse, so
  // they are declared here and live until main ends.
  tw::SimOptions sim;
  CLI::App* simCommand = app.add_subcommand("sim", "run the game headless and print a JSON summary");
  auto* level = simCommand->add_option("--level", sim.level, "level name from the build list");
  auto* scene = simCommand->add_option("--scene", sim.scene, "scene file (relative to content/ or absolute)");
  level->excludes(scene);
  // The pointer is kept because addAutopilotOptions ties --hours to it: one of the two must be
  // given, and not both.
  CLI::Option* seconds = simCommand->add_option("--seconds", sim.seconds, "game seconds to run")
                             ->check(tw::finiteNumberIn(0, tw::kMaxRunSeconds));
  simCommand->add_option("--seed", sim.seed, "random seed")->check(tw::unsignedWholeNumber());
  simCommand->add_option("--utc", sim.utc, "UTC clock at the start, in seconds since 1970")
      ->check(tw::wholeNumberIn(0, tw::kLatestUtcSeconds));
  // Kept to tell, after the parse, a --save given without a name from one not given.
  CLI::Option* simSave = simCommand->add_option("--save", sim.save, "save file (default: a store in memory)");
  simCommand->add_option("--prefs", sim.prefsFile, "JSON object of keys written before the scene loads");
  simCommand->add_option("--watch", sim.watch, "Component.field or Object/Path:Component.field");
  simCommand->add_option("--fps", sim.fps, "frames per game second")
      ->check(tw::finiteNumberIn(0, tw::kMaxFramesPerSecond, true));
  simCommand->add_option("--script", sim.scriptFile, "JSON list of timed player actions (docs/cli.md)");
  simCommand->add_option("--trace", sim.traceFile,
                         "write one JSON line per event to this file (docs/cli.md)");
  // --- the autopilot: --bot, --persona, --hours, --report, --runs, --jobs (docs/autopilot.md) ---
  addAutopilotOptions(*simCommand, sim, seconds);

  // Stays empty when no file is named, which runCheck takes as all scenes of the build list.
  std::vector<std::string> checkFiles;
  CLI::App* checkCommand =
      app.add_subcommand("check", "check scenes (all shipped scenes when none is given)");
  checkCommand->add_option("files", checkFiles, "scene files");

  tw::PlayOptions play;
  CLI::App* playCommand = app.add_subcommand("play", "play the game in a window (the egg farm by default)");
  auto* playLevel = playCommand->add_option("--level", play.level, "level name from the build list");
  // For tests and content work: a scene file instead of a level.
  auto* playScene = playCommand->add_option("--scene", play.scene, "scene file")->group("");
  playLevel->excludes(playScene);
  CLI::Option* playSave =
      playCommand->add_option("--save", play.save, "save file (default: the user's data folder)");
  auto* screenshot =
      playCommand->add_option("--screenshot", play.screenshot, "write a PNG of the game and quit");
  auto* after = playCommand->add_option("--after", play.after, "seconds of play before the screenshot")
                    ->check(tw::finiteNumberIn(0, tw::kMaxRunSeconds));
  // Needed in both directions, so that either option without the other is refused.
  screenshot->needs(after);
  after->needs(screenshot);
  playCommand->add_flag("--low-power", play.lowPower, "30 frames a second instead of 60");
  // Read as a double and narrowed to the float that PlayOptions holds.
  playCommand
      ->add_option_function<double>(
          "--render-scale", [&play](double s) { play.renderScale = static_cast<float>(s); },
          "the share of the window's resolution the world is drawn at: 0.25 to 1, or 0 to choose")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // The validator sees the raw text before it is converted. It accepts two separate
            // ranges, so 0 and 0.5 pass while 0.1 is refused; a NaN fails both comparisons and is
            // refused as well.
            double v = 0;
            try {
              std::size_t used = 0;
              v = std::stod(text, &used);
              // stod stops at the first character it cannot use: for "0.5x" it reads 3 of 4
              // characters, and the leftover makes the text invalid.
              if (used != text.size()) return "expected a number, got " + text;
            } catch (const std::exception&) {
              // stod throws both for text that is no number and for one too large for a double.
              return "expected a number, got " + text;
            }
            if (v == 0 || (v >= 0.25 && v <= 1)) return "";
            return "expected 0 (automatic) or a number from 0.25 to 1, got " + text;
          },
          "0 or 0.25..1"));
  playCommand->add_option_function<std::string>(
      "--window",
      [&play](const std::string& size) {
        // Whole numbers only, each from 320 to 7680 (what a screen can hold).
        int w = 0, h = 0;
        char extra = 0;
        // The result must be exactly 2: a third match means something follows the height, as in
        // "1280x720p". Five digits at most are read for each number, which keeps them within an
        // int; a sixth digit in the width stands where the x should be and ends the match.
        // Negative sizes fail the lower limits.
        if (std::sscanf(size.c_str(), "%5dx%5d%c", &w, &h, &extra) != 2 || w < 320 || h < 240 || w > 7680 ||
            h > 4320)
          throw CLI::ValidationError("--window",
                                     "expected WIDTHxHEIGHT from 320x240 to 7680x4320, got " + size);
        // Reached only after both numbers passed, so a refused size leaves the defaults untouched.
        play.windowWidth = w;
        play.windowHeight = h;
      },
      "the window's size, WIDTHxHEIGHT (default 1280x720)");
  playCommand->add_flag("--frame-stats", play.frameStats, "print frame times as JSON at the end");
  playCommand->add_option("--script", play.scriptFile, "JSON list of timed player actions (docs/cli.md)");
  playCommand->add_option("--trace", play.traceFile,
                          "write one JSON line per event to this file (docs/cli.md)");
  // The function runs only when the option is given, so `play.seconds` otherwise keeps its initial
  // value. A screenshot run gets its length from --after, hence the exclusion.
  playCommand
      ->add_option_function<double>(
          "--seconds", [&play](double s) { play.seconds = s; }, "close after this many seconds of play")
      ->check(tw::finiteNumberIn(0, tw::kMaxRunSeconds))
      ->excludes(screenshot);
  playCommand
      ->add_option_function<std::uint64_t>(
          "--seed", [&play](std::uint64_t s) { play.seed = s; }, "random seed of the world and the autopilot")
      ->check(tw::unsignedWholeNumber());
  // --- the autopilot in the window (docs/autopilot.md) ---
  playCommand->add_flag("--bot", play.bot,
                        "the autopilot plays, into a temporary save unless --save is given");
  playCommand->add_option("--persona", play.persona, "autopilot persona: " + tw::personaList());
  playCommand->add_option("--report", play.reportDir,
                          "folder for the autopilot's timeline, charts and summary");

  try {
    // The checks, the --window error and the sim callback's missing run length all throw from
    // here, so the one handler below covers them.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help prints and ends well; every other parse error is bad usage, said in one line.
    if (e.get_exit_code() == 0) return app.exit(e);
    std::fprintf(stderr, "error: %s\n", e.what());
    return 2;
  }

  // An empty --save would quietly mean "no save" (sim) or "the player's save" (play).
  for (const CLI::Option* save : {simSave, playSave}) {
    // The count is above zero only for an option that was given, so the subcommand not in use is
    // passed over here.
    if (save->count() > 0 && save->as<std::string>().empty()) {
      std::fprintf(stderr, "error: --save needs a file name\n");
      return 2;
    }
  }

  // A subcommand converts to true when it was the one parsed.
  if (*playCommand) return tw::runPlay(play);

  if (*simCommand) {
    // `excludes` only forbids giving both, so the case of neither is caught here, before the run
    // starts. An empty name counts as none.
    if (sim.level.empty() && sim.scene.empty()) {
      std::fprintf(stderr, "error: sim needs --level NAME or --scene FILE\n");
      return 2;
    }
    return tw::runSim(sim);
  }
  if (*checkCommand) return tw::runCheck(checkFiles);
  return 2;
}
