// The egg farm played headless: `thumbworks sim --level eggfarm --seconds N`, with the autopilot
// and without it (the baseline: the same level left alone), at 60 and 30 frames a game second.
// Each iteration starts the binary and takes the wall time it reports for the run; the figure
// is game seconds per wall second, and BM_AutopilotOverBaseline gives the two runs' ratio.
//
// The binary: TW_THUMBWORKS (the build's thumbworks), or the environment variable of that name.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace {

constexpr double kGameSeconds = 1800;

std::string binary() {
  if (const char* env = std::getenv("TW_THUMBWORKS")) return env;
#ifdef TW_THUMBWORKS
  return TW_THUMBWORKS;
#else
  return "thumbworks";
#endif
}

// Wall seconds of one run, as the binary measured them (start-up and scene load included).
double runWallSeconds(const std::string& args) {
  const std::string cmd = "'" + binary() + "' sim --level eggfarm --seed 1 " + args + " 2>/dev/null";
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot start " + cmd);
  std::string out;
  std::array<char, 4096> buf{};
  for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0;) out.append(buf.data(), n);
  const int status = ::pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("failed: " + cmd);
  return nlohmann::json::parse(out).at("wallSeconds").get<double>();
}

std::string runArgs(bool bot, int fps) {
  return "--seconds " + std::to_string(static_cast<int>(kGameSeconds)) + " --fps " + std::to_string(fps) +
         (bot ? " --bot" : "");
}

double runWallSeconds(bool bot, int fps) { return runWallSeconds(runArgs(bot, fps)); }

void BM_FarmSim(benchmark::State& state) {
  const bool bot = state.range(0) != 0;
  const int fps = static_cast<int>(state.range(1));
  double wall = 0;
  for (auto _ : state) {
    const double seconds = runWallSeconds(bot, fps);
    state.SetIterationTime(seconds);
    wall += seconds;
  }
  state.counters["gameSecondsPerWallSecond"] =
      benchmark::Counter(kGameSeconds * static_cast<double>(state.iterations()) / wall);
}
BENCHMARK(BM_FarmSim)
    ->ArgNames({"bot", "fps"})
    ->Args({0, 60})
    ->Args({1, 60})
    ->Args({0, 30})
    ->Args({1, 30})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Both runs in every iteration, so that the ratio sees the same machine load.
void BM_AutopilotOverBaseline(benchmark::State& state) {
  const int fps = static_cast<int>(state.range(0));
  double botWall = 0, baseWall = 0;
  for (auto _ : state) {
    const double base = runWallSeconds(false, fps);
    const double withBot = runWallSeconds(true, fps);
    state.SetIterationTime(withBot);
    baseWall += base;
    botWall += withBot;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["botWallOverBaseline"] = benchmark::Counter(botWall / baseWall);
  state.counters["botGameSecondsPerWallSecond"] = benchmark::Counter(kGameSeconds * n / botWall);
  state.counters["baseGameSecondsPerWallSecond"] = benchmark::Counter(kGameSeconds * n / baseWall);
}
BENCHMARK(BM_AutopilotOverBaseline)
    ->ArgName("fps")
    ->Arg(60)
    ->Arg(30)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A farm three game hours in (more workers, customers and stock than a fresh one), played on
// from a save file, against a fresh farm with a save file of its own, both with the focused
// autopilot. The grown save is made once, by a three-hour run of the same autopilot; each
// iteration plays a copy of it, so every run starts from the same farm.
class GrownFarm {
 public:
  static const GrownFarm& get() {
    static const GrownFarm farm;
    return farm;
  }
  // Wall seconds of kGameSeconds played on from the grown save (or from nothing).
  double play(bool grown, int fps) const {
    const std::filesystem::path save = dir_ / "run.db";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(save.string() + suffix);
    if (grown) std::filesystem::copy_file(grownSave_, save);
    return runWallSeconds(runArgs(true, fps) + " --persona focused --save '" + save.string() + "'");
  }

 private:
  GrownFarm() {
    dir_ = std::filesystem::temp_directory_path() / ("tw-grown-farm-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    grownSave_ = dir_ / "grown.db";
    runWallSeconds("--bot --persona focused --hours 3 --fps 60 --save '" + grownSave_.string() + "'");
  }
  ~GrownFarm() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::filesystem::path dir_, grownSave_;
};

// Both farms in every iteration, so that the ratio sees the same machine load.
void BM_GrownFarmOverFresh(benchmark::State& state) {
  const int fps = static_cast<int>(state.range(0));
  const GrownFarm& farm = GrownFarm::get();
  double grownWall = 0, freshWall = 0;
  for (auto _ : state) {
    const double fresh = farm.play(false, fps);
    const double grown = farm.play(true, fps);
    state.SetIterationTime(grown);
    freshWall += fresh;
    grownWall += grown;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["grownWallOverFresh"] = benchmark::Counter(grownWall / freshWall);
  state.counters["grownGameSecondsPerWallSecond"] = benchmark::Counter(kGameSeconds * n / grownWall);
  state.counters["freshGameSecondsPerWallSecond"] = benchmark::Counter(kGameSeconds * n / freshWall);
}
BENCHMARK(BM_GrownFarmOverFresh)
    ->ArgName("fps")
    ->Arg(60)
    ->Arg(30)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
