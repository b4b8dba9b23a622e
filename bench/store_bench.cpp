// The cost of the preference store's per-frame work: one write plus the frame's commit to a file
// store in the temporary folder (WAL, synchronous=NORMAL, the checkpoint thread running), against
// the same write into the in-memory map alone. Each iteration is timed on its own so the tail
// (p99) shows, since a frame budget is broken by the slow commits, not by the average one.
//
// Back to back, a second holds tens of thousands of commits, so the once-a-second checkpoint
// touches far fewer than 1% of them. The "Paced60Hz" pair therefore runs one iteration per
// 1/60 s (spinning between them, untimed, as a busy frame would keep the CPU awake), where every
// 60th commit follows a checkpoint: that is the p99 a player's frames see.
// Depends on engine/store and Google Benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/store/pref_store.h"

namespace {

namespace fs = std::filesystem;

class ScratchStore {
 public:
  ScratchStore() {
    std::string pattern = (fs::temp_directory_path() / "tw-store-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    store_ = tw::PrefStore::open(dir_ / "save.db");
    // A save of a played game: a few hundred keys of both kinds.
    for (int i = 0; i < 300; ++i) {
      store_->setInt("Area" + std::to_string(i % 12) + "_Object" + std::to_string(i) + "_count", i);
      if (i % 10 == 0) store_->setString("Text" + std::to_string(i), std::string(40, 't'));
    }
    store_->commit();
  }
  ~ScratchStore() {
    store_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  tw::PrefStore& store() { return *store_; }

 private:
  fs::path dir_;
  std::unique_ptr<tw::PrefStore> store_;
};

void reportPercentiles(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) {
    return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * micros.size()))];
  };
  state.counters["mean_us"] =
      std::accumulate(micros.begin(), micros.end(), 0.0) / static_cast<double>(micros.size());
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["p999_us"] = at(0.999);
  state.counters["max_us"] = micros.back();
  // The frames a player could notice.
  state.counters["over_1ms"] =
      static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0));
}

// Zero: back to back; else the time from one iteration's start to the next.
using Pace = std::chrono::microseconds;
constexpr Pace kBackToBack{0};
constexpr Pace kFrame60Hz{16667};
constexpr int kPacedFrames = 600;

template <typename Work>
void timeEachIteration(benchmark::State& state, Pace pace, Work&& work) {
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  auto frameStart = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (pace != kBackToBack) {
      frameStart += pace;
      while (std::chrono::steady_clock::now() < frameStart) {
      }
    }
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    micros.push_back(seconds * 1e6);
  }
  reportPercentiles(state, micros);
}

// Baseline: the write alone, which is all a frame pays when nothing is committed.
void writeToCacheOnly(benchmark::State& state, Pace pace) {
  ScratchStore scratch;
  tw::PrefStore& store = scratch.store();
  std::int64_t cash = 0;
  timeEachIteration(state, pace, [&] { store.setInt("TotalCash", ++cash); });
  store.commit();
}

// A store write plus the frame commit: one transaction with one upsert.
void writeAndFrameCommit(benchmark::State& state, Pace pace) {
  ScratchStore scratch;
  tw::PrefStore& store = scratch.store();
  std::int64_t cash = 0;
  timeEachIteration(state, pace, [&] {
    store.setInt("TotalCash", ++cash);
    store.commit();
  });
}

void BM_StoreWriteToCacheOnly(benchmark::State& state) { writeToCacheOnly(state, kBackToBack); }
void BM_StoreWriteAndFrameCommit(benchmark::State& state) { writeAndFrameCommit(state, kBackToBack); }
void BM_StoreWriteToCacheOnlyPaced60Hz(benchmark::State& state) { writeToCacheOnly(state, kFrame60Hz); }
void BM_StoreWriteAndFrameCommitPaced60Hz(benchmark::State& state) { writeAndFrameCommit(state, kFrame60Hz); }
BENCHMARK(BM_StoreWriteToCacheOnly)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_StoreWriteAndFrameCommit)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_StoreWriteToCacheOnlyPaced60Hz)->UseManualTime()->Iterations(kPacedFrames);
BENCHMARK(BM_StoreWriteAndFrameCommitPaced60Hz)->UseManualTime()->Iterations(kPacedFrames);

// A busier frame: ten keys written, one commit.
void BM_StoreTenWritesAndFrameCommit(benchmark::State& state) {
  ScratchStore scratch;
  tw::PrefStore& store = scratch.store();
  std::int64_t n = 0;
  timeEachIteration(state, kBackToBack, [&] {
    ++n;
    for (int k = 0; k < 10; ++k) store.setInt("Area1_Object" + std::to_string(k) + "_count", n);
    store.commit();
  });
}
BENCHMARK(BM_StoreTenWritesAndFrameCommit)->UseManualTime()->MinTime(2.0);

}  // namespace
