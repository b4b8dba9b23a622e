// What the event trace costs: the egg farm played by the focused autopilot (seed 1, 30 frames a
// game second) with no trace, against the same run writing its trace to /dev/null. Both runs in
// every iteration, alternating which goes first, so that the ratio sees the same machine load.
// The figure is traceOnOverOff (wall seconds with the trace over wall seconds without it), as the
// binary measured them.
//
// The binary: TW_THUMBWORKS (the build's thumbworks), or the environment variable of that name.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace {

constexpr int kGameSeconds = 1800;

std::string binary() {
  if (const char* env = std::getenv("TW_THUMBWORKS")) return env;
#ifdef TW_THUMBWORKS
  return TW_THUMBWORKS;
#else
  return "thumbworks";
#endif
}

double runWallSeconds(bool traced) {
  const std::string cmd =
      "'" + binary() + "' sim --level eggfarm --bot --persona focused --seed 1 --fps 30 --seconds " +
      std::to_string(kGameSeconds) + (traced ? " --trace /dev/null" : "") + " 2>/dev/null";
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot start " + cmd);
  std::string out;
  std::array<char, 4096> buf{};
  for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0;) out.append(buf.data(), n);
  const int status = ::pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("failed: " + cmd);
  return nlohmann::json::parse(out).at("wallSeconds").get<double>();
}

void BM_TraceOnOverOff(benchmark::State& state) {
  double offWall = 0, onWall = 0;
  bool offFirst = true;
  for (auto _ : state) {
    double off = 0, on = 0;
    if (offFirst) {
      off = runWallSeconds(false);
      on = runWallSeconds(true);
    } else {
      on = runWallSeconds(true);
      off = runWallSeconds(false);
    }
    offFirst = !offFirst;
    state.SetIterationTime(on);
    offWall += off;
    onWall += on;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["traceOnOverOff"] = benchmark::Counter(onWall / offWall);
  state.counters["offGameSecondsPerWallSecond"] = benchmark::Counter(kGameSeconds * n / offWall);
  state.counters["onGameSecondsPerWallSecond"] = benchmark::Counter(kGameSeconds * n / onWall);
}
BENCHMARK(BM_TraceOnOverOff)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
