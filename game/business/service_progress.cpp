// A service's percentage: stored, shown and counted by the time that has passed.
#include "game/business/service_progress.h"

#include <algorithm>
#include <cmath>

#include "engine/store/pref_store.h"

namespace tw {

namespace {
// A wait resumes up to this much before its time (the scheduler's tolerance), and sums of steps
// are not exact: without the margin a step that has passed would sometimes count in the next frame.
constexpr double kStepMargin = 1e-3;
}  // namespace

void ServiceProgress::start(Component& owner, std::string key, Ref<WorldLabel> label, double step,
                            std::function<void()> done) {
  stop(owner);
  sequence_ =
      owner.startSequence(run(owner.world(), std::move(key), std::move(label), step, std::move(done)));
}

void ServiceProgress::stop(Component& owner) {
  if (sequence_) owner.stopSequence(sequence_);
  sequence_ = {};
}

Task ServiceProgress::run(World& world, std::string key, Ref<WorldLabel> label, double step,
                          std::function<void()> done) {
  co_await count(world, std::move(key), std::move(label), step);
  sequence_ = {};
  done();
}

int ServiceProgress::stored(World& world, const std::string& key) {
  return static_cast<int>(world.prefs().getIntIn(key, 0, kDone, 0));
}

void ServiceProgress::show(WorldLabel* label, int percent) {
  if (label) label->setText(std::to_string(percent) + "%");
}

void ServiceProgress::reset(World& world, const std::string& key, WorldLabel* label) {
  world.prefs().setInt(key, 0);
  show(label, 0);
}

Task ServiceProgress::count(World& world, std::string key, Ref<WorldLabel> label, double step) {
  int percent = stored(world, key);
  show(label.get(), percent);
  double countedUpTo = world.time().time;
  while (percent < kDone) {
    co_await wait(step);
    const double passed = world.time().time - countedUpTo;
    const int steps = std::max(1, static_cast<int>(std::floor(passed / step + kStepMargin)));
    countedUpTo += steps * step;
    percent = std::min(kDone, percent + steps);
    show(label.get(), percent);
    world.prefs().setInt(key, percent);
  }
}

}  // namespace tw
