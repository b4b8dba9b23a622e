// Frame times of the desktop game in a real window: `thumbworks play --frame-stats --seconds 8`
// on an empty scene (a camera and nothing else: the baseline, bench/empty_scene.json), on the
// egg farm as it opens (the start screen, nobody playing) and on the egg farm played by the
// focused autopilot (seed 1). Each row gives the median and p90 of the frame's work (input, the
// world's step, drawing and presenting; not the wait that keeps 60 frames a second) and their
// ratio to the empty scene's, over three rounds that each play the empty scene right before the
// row's own (BM_PlayFrames); the label names the GL renderer and SDL's video driver the game
// reported. The Time column is the median frame time.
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

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kSeconds = 8;
constexpr int kRounds = 3;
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

Figures figuresOf(const PlayRun& run) {
  return {run.stats["medianMs"].get<double>(), run.stats["p90Ms"].get<double>()};
}

double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

bool anyFailed = false;

void fail(benchmark::State& state, const std::string& what) {
  anyFailed = true;
  state.SkipWithError(what.c_str());
}

// A shared machine's speed drifts from one minute to the next by more than a change to the
// renderer saves. So each row plays its scene in rounds, each right after a play of the empty
// scene, and gives the median over the rounds of its times and of its ratios to that round's
// empty scene: a drift slow against the length of a round cancels out of the ratio.
void BM_PlayFrames(benchmark::State& state, Scene scene) {
  for (auto _ : state) {
    std::vector<double> medians, p90s, overEmpty, p90OverEmpty;
    PlayRun last;
    for (int round = 0; round < kRounds; ++round) {
      std::optional<Figures> baseline;
      if (scene != Scene::Empty) {
        PlayRun empty = play(Scene::Empty, kSeconds);
        if (empty.exitCode != 0) return fail(state, "play of the empty scene failed: " + empty.errors);
        baseline = figuresOf(empty);
      }
      last = play(scene, kSeconds);
      if (last.exitCode != 0) return fail(state, "play failed: " + last.errors);
      const Figures figures = figuresOf(last);
      if (!baseline) baseline = figures;
      medians.push_back(figures.medianMs);
      p90s.push_back(figures.p90Ms);
      overEmpty.push_back(figures.medianMs / baseline->medianMs);
      p90OverEmpty.push_back(figures.p90Ms / baseline->p90Ms);
    }
    state.SetIterationTime(medianOf(medians) / 1000);
    state.counters["medianMs"] = medianOf(medians);
    state.counters["p90Ms"] = medianOf(p90s);
    state.counters["medianOverEmpty"] = medianOf(overEmpty);
    state.counters["p90OverEmpty"] = medianOf(p90OverEmpty);
    state.counters["frames"] = last.stats["frames"].get<double>();
    // That the autopilot did play: a run it sat out would measure the start screen again.
    if (scene == Scene::FarmWithBot)
      state.counters["botErrands"] = last.stats["bot"]["figures"]["errands"].get<double>();
    state.SetLabel(last.stats["renderer"].get<std::string>() + " | video driver " +
                   last.stats["videoDriver"].get<std::string>());
  }
}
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
