// thumbworks: the game and its headless tools.
//   thumbworks sim ...    the game run headless (docs/cli.md)
//   thumbworks check ...  the content checker
//   thumbworks play ...   the desktop game
#include <CLI/CLI.hpp>

#include "app/check_command.h"
#include "app/sim_command.h"

int main(int argc, char** argv) {
  CLI::App app{"thumbworks: a one-thumb idle-arcade game"};
  app.require_subcommand(1);

  tw::SimOptions sim;
  CLI::App* simCommand = app.add_subcommand("sim", "run the game headless and print a JSON summary");
  auto* level = simCommand->add_option("--level", sim.level, "level name from the build list");
  auto* scene = simCommand->add_option("--scene", sim.scene, "scene file (relative to content/ or absolute)");
  level->excludes(scene);
  simCommand->add_option("--seconds", sim.seconds, "game seconds to run")->required();
  simCommand->add_option("--seed", sim.seed, "random seed");
  simCommand->add_option("--utc", sim.utc, "UTC clock at the start, in seconds since 1970");
  simCommand->add_option("--save", sim.save, "save file (default: a store in memory)");
  simCommand->add_option("--prefs", sim.prefsFile, "JSON object of keys written before the scene loads");
  simCommand->add_option("--watch", sim.watch, "Component.field or Object/Path:Component.field");
  simCommand->add_option("--fps", sim.fps, "frames per game second");
  simCommand->add_option("--script", sim.scriptFile, "JSON list of timed player actions (docs/cli.md)");

  std::vector<std::string> checkFiles;
  CLI::App* checkCommand = app.add_subcommand("check", "check scenes (all shipped scenes when none is given)");
  checkCommand->add_option("files", checkFiles, "scene files");

  CLI11_PARSE(app, argc, argv);

  if (*simCommand) {
    if (sim.level.empty() && sim.scene.empty()) {
      std::fprintf(stderr, "error: sim needs --level NAME or --scene FILE\n");
      return 2;
    }
    return tw::runSim(sim);
  }
  if (*checkCommand) return tw::runCheck(checkFiles);
  return 2;
}
