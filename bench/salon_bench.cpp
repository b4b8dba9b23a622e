// The salon played headless by its autopilot beside the egg farm played by its own: both
// `thumbworks sim --level L --bot --seconds N` at the default 60 frames a game second, one after
// the other in every iteration so that both see the same machine load. The figures are game
// seconds per wall second of each and the salon's wall time over the farm's.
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

// Ten game minutes: long enough that the binary's start-up and the scene's load are a small part.
constexpr double kGameSeconds = 600;

std::string binary() {
  if (const char* env = std::getenv("TW_THUMBWORKS")) return env;
#ifdef TW_THUMBWORKS
  return TW_THUMBWORKS;
#else
  return "thumbworks";
#endif
}

// Wall seconds of one bot run, as the binary measured them (start-up and scene load included).
double botWallSeconds(const std::string& level) {
  const std::string cmd = "'" + binary() + "' sim --level " + level + " --bot --seed 1 --seconds " +
                          std::to_string(static_cast<int>(kGameSeconds)) + " 2>/dev/null";
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot start " + cmd);
  std::string out;
  std::array<char, 4096> buf{};
  for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0;) out.append(buf.data(), n);
  const int status = ::pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("failed: " + cmd);
  return nlohmann::json::parse(out).at("wallSeconds").get<double>();
}

void BM_SalonBotBesideFarmBot(benchmark::State& state) {
  double salonWall = 0, farmWall = 0;
  for (auto _ : state) {
    const double farm = botWallSeconds("eggfarm");
    const double salon = botWallSeconds("salon");
    state.SetIterationTime(salon);
    farmWall += farm;
    salonWall += salon;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["salonGameSecondsPerWallSecond"] = benchmark::Counter(kGameSeconds * n / salonWall);
  state.counters["farmGameSecondsPerWallSecond"] = benchmark::Counter(kGameSeconds * n / farmWall);
  state.counters["salonWallOverFarm"] = benchmark::Counter(salonWall / farmWall);
}
BENCHMARK(BM_SalonBotBesideFarmBot)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
