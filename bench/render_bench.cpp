// Frame times of the desktop game in a real window: `thumbworks play --frame-stats --seconds 8`
// on an empty scene (a camera and nothing else: the baseline, bench/empty_scene.json), on the
// egg farm as it opens (the start screen, nobody playing) and on the egg farm played by the
// focused autopilot (seed 1). Each row gives the median and p90 of the frame's work (input, the
// world's step, drawing and presenting; not the wait that keeps 60 frames a second) and their
// ratio to the empty scene's, measured in the same run; the label names the GL renderer and
// SDL's video driver the game reported. The Time column is the median frame time.
//
// It needs a display. The official figure comes from two cores and a virtual X screen:
//
//   taskset -c 0,1 env LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_render
//
// Without a display it says so and exits with code 1, as it does when a run fails. Every run
// plays into a fresh save in a temporary folder. The binary: TW_THUMBWORKS (the build's
// thumbworks), or the environment variable of that name; the content: THUMBWORKS_CONTENT, else
// the source tree's.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

constexpr int kSeconds = 8;
// What play exits with when it cannot open a window.
constexpr int kNoWindow = 3;

enum class Scene { Empty, Farm, FarmWithBot };

std::string binary() {
  if (const char* env = std::getenv("TW_THUMBWORKS")) return env;
  return TW_THUMBWORKS;
}

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string playArguments(Scene scene) {
  switch (scene) {
    case Scene::Empty:
      return "--scene " + quote(TW_EMPTY_SCENE);
    case Scene::Farm:
      return "--level eggfarm";
    case Scene::FarmWithBot:
      return "--level eggfarm --bot --persona focused --seed 1";
  }
  return "";
}

struct PlayRun {
  int exitCode = -1;
  std::string errors;
  nlohmann::json stats;  // what --frame-stats printed
};

// One `play` of `seconds`, into a save of its own that is removed afterwards.
PlayRun play(Scene scene, int seconds) {
  std::string dir = (std::filesystem::temp_directory_path() / "tw_bench_render_XXXXXX").string();
  if (!::mkdtemp(dir.data())) throw std::runtime_error("cannot make a temporary folder");
  const std::filesystem::path save = std::filesystem::path(dir) / "save.db";
  const std::filesystem::path errors = std::filesystem::path(dir) / "errors.txt";
  const std::string cmd = quote(binary()) + " play " + playArguments(scene) + " --frame-stats --seconds " +
                          std::to_string(seconds) + " --save " + quote(save.string()) + " 2>" +
                          quote(errors.string());
  PlayRun run;
  std::string out;
  if (FILE* pipe = ::popen(cmd.c_str(), "r")) {
    std::array<char, 4096> buf{};
    for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0;) out.append(buf.data(), n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  if (FILE* in = std::fopen(errors.c_str(), "r")) {
    std::array<char, 4096> buf{};
    for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), in)) > 0;)
      run.errors.append(buf.data(), n);
    std::fclose(in);
  }
  std::filesystem::remove_all(dir);
  run.stats = nlohmann::json::parse(out, nullptr, false);
  if (run.exitCode == 0 && (run.stats.is_discarded() || !run.stats.contains("medianMs"))) {
    run.exitCode = -1;
    run.errors += "no frame stats in: " + out;
  }
  return run;
}

struct Figures {
  double medianMs = 0;
  double p90Ms = 0;
};

// The empty scene's figures of this process's run: measured by its own row, or by the first row
// that needs them when that row was left out.
std::optional<Figures> baseline;
bool anyFailed = false;

void fail(benchmark::State& state, const std::string& what) {
  anyFailed = true;
  state.SkipWithError(what.c_str());
}

void BM_PlayFrames(benchmark::State& state, Scene scene) {
  for (auto _ : state) {
    PlayRun run = play(scene, kSeconds);
    if (run.exitCode != 0) {
      fail(state, "play failed: " + run.errors);
      return;
    }
    const Figures figures{run.stats["medianMs"].get<double>(), run.stats["p90Ms"].get<double>()};
    if (scene == Scene::Empty) baseline = figures;
    if (!baseline) {
      PlayRun empty = play(Scene::Empty, kSeconds);
      if (empty.exitCode != 0) {
        fail(state, "play of the empty scene failed: " + empty.errors);
        return;
      }
      baseline = Figures{empty.stats["medianMs"].get<double>(), empty.stats["p90Ms"].get<double>()};
    }
    state.SetIterationTime(figures.medianMs / 1000);
    state.counters["medianMs"] = figures.medianMs;
    state.counters["p90Ms"] = figures.p90Ms;
    state.counters["medianOverEmpty"] = figures.medianMs / baseline->medianMs;
    state.counters["p90OverEmpty"] = figures.p90Ms / baseline->p90Ms;
    state.counters["frames"] = run.stats["frames"].get<double>();
    // That the autopilot did play: a run it sat out would measure the start screen again.
    if (scene == Scene::FarmWithBot)
      state.counters["botErrands"] = run.stats["bot"]["figures"]["errands"].get<double>();
    state.SetLabel(run.stats["renderer"].get<std::string>() + " | video driver " +
                   run.stats["videoDriver"].get<std::string>());
  }
}
// In this order: the baseline first.
BENCHMARK_CAPTURE(BM_PlayFrames, empty_scene, Scene::Empty)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayFrames, eggfarm_start_screen, Scene::Farm)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayFrames, eggfarm_focused_bot, Scene::FarmWithBot)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // No audio device is wanted here; and the content the build was made from.
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  ::setenv("THUMBWORKS_CONTENT", TW_CONTENT_DIR, 0);

  // A short run first: without a display nothing below could be measured.
  const PlayRun probe = play(Scene::Empty, 0);
  if (probe.exitCode == kNoWindow) {
    std::fprintf(stderr,
                 "bench_render needs a display to open the game's window:\n%s"
                 "the official figure: taskset -c 0,1 env LP_NUM_THREADS=2 "
                 "xvfb-run -a -s \"-screen 0 1280x720x24\" build/bench/bench_render\n",
                 probe.errors.c_str());
    return 1;
  }
  if (probe.exitCode != 0) {
    std::fprintf(stderr, "bench_render: %s play failed:\n%s\n", binary().c_str(), probe.errors.c_str());
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return anyFailed ? 1 : 0;
}
