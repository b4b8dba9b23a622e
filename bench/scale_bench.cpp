// The egg farm at 1, 4 and 16 times its area: the level's grounds, scenery, exits, check-in and
// both farms copied side by side into a generated scene (one camera, HUD, player and customer
// manager, as the farm has), played headless by `thumbworks sim --scene`, all in one run.
//
// BM_ScaleLoad/copies: wall seconds of a run of no game time (start-up and scene load), with an
// empty nav mesh cache (cold, the mesh is built) and with the cache the previous runs filled
// (warm). BM_ScaleFrame/copies: the wall time per frame of 300 game seconds at 60 frames a second,
// less the run of no game time. The counters over the single farm in the same run state the growth.
//
// The binary: TW_THUMBWORKS (the build's thumbworks), or the environment variable of that name.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr double kGameSeconds = 300;
constexpr int kFps = 60;
// The farm's ground is 36 x 28 m: copies stand apart with a walkway of grass between them.
constexpr float kStrideX = 40, kStrideZ = 32;
// What makes up the grounds; everything else stays single.
const std::array<const char*, 6> kCopied = {"Ground", "Scenery", "Exits", "Checkin", "Farm", "Farm2"};

std::string binary() {
  if (const char* env = std::getenv("TW_THUMBWORKS")) return env;
#ifdef TW_THUMBWORKS
  return TW_THUMBWORKS;
#else
  return "thumbworks";
#endif
}

// Paths into a copied root ("Farm/CashPile") are pointed at the copy ("Farm 1-0/CashPile").
Json renamed(const Json& value, const std::map<std::string, std::string>& names) {
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    for (const auto& [from, to] : names)
      if (s == from || s.starts_with(from + "/")) return to + s.substr(from.size());
    return value;
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const Json& v : value) out.push_back(renamed(v, names));
    return out;
  }
  if (value.is_object()) {
    Json out = Json::object();
    for (const auto& [k, v] : value.items()) out[k] = k == "name" ? v : renamed(v, names);
    return out;
  }
  return value;
}

// The farm copied side x side times, as a scene file in `dir`.
fs::path generateScene(const fs::path& dir, int side) {
  std::ifstream in(fs::path(TW_CONTENT_DIR) / "scenes" / "eggfarm.json");
  const Json farm = Json::parse(in);
  Json scene = farm;
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      if (i == 0 && j == 0) continue;
      std::map<std::string, std::string> names;
      for (const char* n : kCopied)
        names[n] = std::string(n) + " " + std::to_string(i) + "-" + std::to_string(j);
      for (const Json& root : farm.at("objects")) {
        const std::string name = root.at("name").get<std::string>();
        if (!names.count(name)) continue;
        Json copy = renamed(root, names);
        copy["name"] = names[name];
        Json at = root.value("position", Json::array({0, 0, 0}));
        copy["position"] = {at[0].get<float>() + kStrideX * i, at[1].get<float>(),
                            at[2].get<float>() + kStrideZ * j};
        scene["objects"].push_back(copy);
      }
    }
  const fs::path file = dir / ("farm_x" + std::to_string(side * side) + ".json");
  std::ofstream(file) << scene.dump();
  return file;
}

double runWallSeconds(const fs::path& scene, const fs::path& cache, double seconds);

class Scenes {
 public:
  static Scenes& get() {
    static Scenes scenes;
    return scenes;
  }
  const fs::path& scene(int copies) const { return scenes_.at(copies); }
  // A cache folder that no run has used yet.
  fs::path coldCache() { return dir_ / ("cold-cache-" + std::to_string(++colds_)); }
  fs::path warmCache() const { return dir_ / "warm-cache"; }

 private:
  Scenes() {
    dir_ = fs::temp_directory_path() / ("tw-scale-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    for (int side : {1, 2, 4}) scenes_[side * side] = generateScene(dir_, side);
    // Warm means every mesh a run meets was built before, by a run of the same length.
    for (const auto& [copies, scene] : scenes_) runWallSeconds(scene, warmCache(), kGameSeconds);
  }
  ~Scenes() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path dir_;
  std::map<int, fs::path> scenes_;
  int colds_ = 0;
};

// Wall seconds of one run, as the binary measured them.
double runWallSeconds(const fs::path& scene, const fs::path& cache, double seconds) {
  const std::string cmd = "XDG_CACHE_HOME='" + cache.string() + "' '" + binary() + "' sim --scene '" +
                          scene.string() + "' --seed 1 --fps " + std::to_string(kFps) + " --seconds " +
                          std::to_string(static_cast<int>(seconds)) + " 2>/dev/null";
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot start " + cmd);
  std::string out;
  std::array<char, 4096> buf{};
  for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0;) out.append(buf.data(), n);
  const int status = ::pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("failed: " + cmd);
  return Json::parse(out).at("wallSeconds").get<double>();
}

// Cold and warm loads of the copies and of the single farm in every iteration, so the ratios see
// the same machine load.
void BM_ScaleLoad(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  Scenes& s = Scenes::get();
  double cold = 0, warm = 0, baseWarm = 0;
  for (auto _ : state) {
    cold += runWallSeconds(s.scene(copies), s.coldCache(), 0);
    const double w = runWallSeconds(s.scene(copies), s.warmCache(), 0);
    baseWarm += runWallSeconds(s.scene(1), s.warmCache(), 0);
    state.SetIterationTime(w);
    warm += w;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["cold_ms"] = benchmark::Counter(1000 * cold / n);
  state.counters["warm_ms"] = benchmark::Counter(1000 * warm / n);
  state.counters["warm_over_farm"] = benchmark::Counter(warm / baseWarm);
  state.counters["cold_over_warm"] = benchmark::Counter(cold / warm);
}
BENCHMARK(BM_ScaleLoad)
    ->ArgName("copies")
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_ScaleFrame(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  Scenes& s = Scenes::get();
  const double frames = kGameSeconds * kFps;
  double perFrame = 0, basePerFrame = 0;
  for (auto _ : state) {
    const double load = runWallSeconds(s.scene(copies), s.warmCache(), 0);
    const double f = (runWallSeconds(s.scene(copies), s.warmCache(), kGameSeconds) - load) / frames;
    const double baseLoad = runWallSeconds(s.scene(1), s.warmCache(), 0);
    basePerFrame += (runWallSeconds(s.scene(1), s.warmCache(), kGameSeconds) - baseLoad) / frames;
    state.SetIterationTime(f);
    perFrame += f;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_us"] = benchmark::Counter(1e6 * perFrame / n);
  state.counters["frame_over_farm"] = benchmark::Counter(perFrame / basePerFrame);
}
BENCHMARK(BM_ScaleFrame)
    ->ArgName("copies")
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
