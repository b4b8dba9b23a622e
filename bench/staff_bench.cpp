// Hired staff at scale: the hospital's first-aid room copied into a grid of wards on one nav
// floor (the shipped HUD, player, spawner and exits kept; the restaurant, its lock and the walls
// left out), each ward with five workers, three beds and six seats. The seats are kept full by the
// bench itself (a patient sits down on every free seat), so the workers always have patients to
// carry and tools to fetch, and every served patient walks out to the front door across the
// floor. The crowd steers with the hospital's own NavCrowdSettings (kept on the copied Ground).
// Run in this process, headless, at 60 frames a second after 60 s of warm-up.
//
// BM_StaffFrame/agents: wall time per frame with 25, 50, 100 and 200 workers hired (5, 10, 20
// and 40 wards), against the same scene with nobody hired and no patients, in the same run.
// Counters: frame_us and empty_us (the same wards without agents), moving (the mean number of
// nav agents walking in a frame: workers and leaving patients), us_per_moving (the difference
// per walking agent: flat when the cost grows linearly), game_s_per_wall_s.
//
// At the end a table gives the same figures side by side, says whether the cost per walking
// agent stays flat from the fewest agents to the most, and prints a fingerprint of where every
// agent stands after the measured minute: two builds that play the same give the same
// fingerprint, so a faster frame is seen to do the same work.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/controller_library.h"
#include "engine/audio/audio_service.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/platform/clock.h"
#include "engine/scene/scene_loader.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/business/block.h"
#include "game/business/customer.h"
#include "game/business/sitting_trigger.h"
#include "game/registry/register_game.h"
#include "game/shell/ui_manager.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace tw;

constexpr double kFrame = 1.0 / 60;
constexpr double kWarmUp = 60;
constexpr double kMeasured = 60;
constexpr int kWorkersPerWard = 5;
constexpr int kColumns = 8;
// A ward is the first-aid room: 13 m wide (x -13..0), 20 m deep (z -10..10).
constexpr float kWardWidth = 14, kWardDepth = 22;
constexpr double kStartUtc = 1767225600;

fs::path contentRoot() { return TW_CONTENT_DIR; }

// Paths into the first-aid room ("FirstAid/Beds/Bed1") are pointed at the ward's copy.
Json renamed(const Json& value, const std::string& from, const std::string& to) {
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    if (s == from || s.starts_with(from + "/")) return to + s.substr(from.size());
    return value;
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const Json& v : value) out.push_back(renamed(v, from, to));
    return out;
  }
  if (value.is_object()) {
    Json out = Json::object();
    for (const auto& [k, v] : value.items()) out[k] = k == "name" ? v : renamed(v, from, to);
    return out;
  }
  return value;
}

std::string wardName(int i) { return "Ward" + std::to_string(i); }

// The hospital with `wards` copies of its first-aid room, as a scene file in `dir`.
fs::path generateScene(const fs::path& dir, int wards) {
  std::ifstream in(contentRoot() / "scenes" / "hospital.json");
  const Json hospital = Json::parse(in);
  Json scene = {{"objects", Json::array()}};
  Json room;
  for (const Json& root : hospital.at("objects")) {
    const std::string name = root.at("name").get<std::string>();
    if (name == "FirstAid") room = root;
    if (name == "FirstAid" || name == "Restaurant" || name == "Locks" || name == "Scenery") continue;
    Json copy = root;
    if (name == "SpawnManager") {
      // Nobody walks in: the bench seats the patients.
      copy["components"][0] = {{"type", "SpawnManager"}, {"entryRoute", "FastFood"}};
    }
    if (name == "Ground") {
      const int rows = (wards + kColumns - 1) / kColumns;
      const float depth = kWardDepth * static_cast<float>(rows) + 6;
      copy["position"] = {0, -0.05, -13 + depth / 2};
      copy["components"][0]["size"] = {kWardWidth * kColumns + 4, 0.1, depth};
    }
    scene["objects"].push_back(copy);
  }
  Json& block = room["components"][0];
  for (int w = 3; w < kWorkersPerWard; ++w) {
    Json worker = room["children"].back();
    worker["name"] = "Worker" + std::to_string(w + 1);
    worker["position"][0] = worker["position"][0].get<float>() + 1.2f * static_cast<float>(w - 2);
    room["children"].push_back(worker);
    block["officeWorkers"].push_back("FirstAid/Worker" + std::to_string(w + 1));
  }
  block["initWorkers"] = 0;
  block["maxWorkers"] = kWorkersPerWard;
  for (int i = 0; i < wards; ++i) {
    Json ward = renamed(room, "FirstAid", wardName(i));
    ward["name"] = wardName(i);
    const int column = i % kColumns, row = i / kColumns;
    ward["position"] = {kWardWidth * (static_cast<float>(column) - kColumns / 2.0f + 1), 0,
                        kWardDepth * static_cast<float>(row)};
    scene["objects"].push_back(ward);
  }
  const fs::path file = dir / ("wards_" + std::to_string(wards) + ".json");
  std::ofstream(file) << scene.dump();
  return file;
}

// One loaded world of the wards, staffed or not.
class Wards {
 public:
  Wards(const fs::path& scene, int wards, bool staffed)
      : prefs_(PrefStore::openInMemory()), clock_(kStartUtc), loader_(contentRoot()), staffed_(staffed) {
    registerGameComponents();
    setAnimationContentRoot(contentRoot());
    for (int i = 0; i < wards; ++i) prefs_->setInt(wardName(i) + "_workers", staffed ? kWorkersPerWard : 0);
    world_.setPrefs(prefs_.get());
    world_.setClock(&clock_);
    world_.random().seed(1);
    world_.ensureService<AudioService>().setSoundFolder(contentRoot() / "sounds");
    loader_.load(world_, scene);
    step();
    if (UiManager::instance) UiManager::instance->TapToStart();
    for (Block* b : world_.findObjectsOfType<Block>()) blocks_.push_back(b);
  }

  // Seats the patients (not timed), then steps a frame.
  void feed() {
    if (staffed_) seatPatients();
  }
  void step() {
    world_.step(kFrame);
    clock_.advance(kFrame);
  }
  // FNV-1a over the bits of every nav agent's position, in scene order.
  std::uint32_t fingerprint() const {
    std::uint32_t hash = 2166136261u;
    for (const NavMeshAgent* a : world_.findObjectsOfType<NavMeshAgent>(true)) {
      const glm::vec3 p = a->gameObject().position();
      unsigned char bytes[sizeof p];
      std::memcpy(bytes, &p, sizeof p);
      for (unsigned char b : bytes) hash = (hash ^ b) * 16777619u;
    }
    return hash;
  }
  int moving() const {
    int n = 0;
    for (const NavMeshAgent* a : world_.findObjectsOfType<NavMeshAgent>())
      if (a->isActiveAndEnabled() && !a->isStopped() && glm::length(a->velocity()) > 0.05f) ++n;
    return n;
  }

 private:
  void seatPatients() {
    for (Block* b : blocks_)
      while (SittingTrigger* seat = b->waitingChairs.empty() ? nullptr : b->waitingChairs.back().get()) {
        seat->customerType = CustomerType::FirstAid;
        seat->SitDown();
      }
  }

  World world_;
  std::unique_ptr<PrefStore> prefs_;
  ManualUtcClock clock_;
  SceneLoader loader_;
  bool staffed_;
  std::vector<Block*> blocks_;
};

double secondsPerFrame(Wards& w, int* movingSum) {
  using Clock = std::chrono::steady_clock;
  for (double t = 0; t < kWarmUp; t += kFrame) {
    w.feed();
    w.step();
  }
  const int frames = static_cast<int>(kMeasured / kFrame);
  double busy = 0;
  for (int i = 0; i < frames; ++i) {
    w.feed();
    const auto start = Clock::now();
    w.step();
    busy += std::chrono::duration<double>(Clock::now() - start).count();
    if (movingSum) *movingSum += w.moving();
  }
  return busy / frames;
}

struct Row {
  double frameUs = 0, emptyUs = 0, moving = 0;
  std::uint32_t fingerprint = 0;
};

// Printed once every size has run, after the benchmark's own lines.
class Summary {
 public:
  ~Summary() {
    if (rows_.empty()) return;
    std::printf("\nHired staff at scale, one run, %g frames a second, the frame's wall time alone:\n",
                1 / kFrame);
    std::printf("%7s %8s %9s %13s %9s %14s %18s %12s\n", "agents", "walking", "frame us", "no agents us",
                "staff us", "us per walker", "game s per wall s", "fingerprint");
    for (const auto& [agents, r] : rows_)
      std::printf("%7d %8.1f %9.1f %13.1f %9.1f %14.2f %18.1f %12.8x\n", agents, r.moving, r.frameUs,
                  r.emptyUs, r.frameUs - r.emptyUs, perWalker(r), 1e6 * kFrame / r.frameUs, r.fingerprint);
    const Row& fewest = rows_.begin()->second;
    const Row& most = rows_.rbegin()->second;
    const double growth = perWalker(most) / perWalker(fewest);
    // Within half again of the smallest level's cost per walker counts as linear: single runs on
    // a shared host vary by about a third.
    std::printf("Cost per walking agent from %d to %d agents: %.2f to %.2f us (x%.2f): %s.\n",
                rows_.begin()->first, rows_.rbegin()->first, perWalker(fewest), perWalker(most), growth,
                growth <= 1.5 ? "it grows about linearly" : "it grows faster than linearly");
    if (auto it = rows_.find(100); it != rows_.end())
      std::printf("100 agents: %.1f game seconds per wall second.\n", 1e6 * kFrame / it->second.frameUs);
  }
  void add(int agents, const Row& row) { rows_[agents] = row; }

 private:
  static double perWalker(const Row& r) { return r.moving > 0 ? (r.frameUs - r.emptyUs) / r.moving : 0; }
  std::map<int, Row> rows_;
};
Summary summary;

void BM_StaffFrame(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  const int wards = agents / kWorkersPerWard;
  const fs::path dir = fs::temp_directory_path() / ("tw-staff-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path scene = generateScene(dir, wards);
  double frame = 0, empty = 0;
  long moving = 0, frames = 0;
  std::uint32_t fingerprint = 0;
  for (auto _ : state) {
    Wards staffed(scene, wards, true);
    int sum = 0;
    const double f = secondsPerFrame(staffed, &sum);
    fingerprint = staffed.fingerprint();
    Wards bare(scene, wards, false);
    empty += secondsPerFrame(bare, nullptr);
    state.SetIterationTime(f);
    frame += f;
    moving += sum;
    frames += static_cast<long>(kMeasured / kFrame);
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  const double n = static_cast<double>(state.iterations());
  const double meanMoving = static_cast<double>(moving) / static_cast<double>(frames);
  state.counters["frame_us"] = benchmark::Counter(1e6 * frame / n);
  state.counters["empty_us"] = benchmark::Counter(1e6 * empty / n);
  state.counters["moving"] = benchmark::Counter(meanMoving);
  state.counters["us_per_moving"] = benchmark::Counter(1e6 * (frame - empty) / n / meanMoving);
  state.counters["game_s_per_wall_s"] = benchmark::Counter(kFrame / (frame / n));
  summary.add(agents, {1e6 * frame / n, 1e6 * empty / n, meanMoving, fingerprint});
}
BENCHMARK(BM_StaffFrame)
    ->ArgName("agents")
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
