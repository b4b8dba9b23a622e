// Counting the particles of an effect over scaled time.
#include "engine/visual/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/world/world.h"

namespace tw {

namespace {
// Frame times add up to durations with rounding errors (60 x 1/60 falls short of 1).
constexpr double kTimeTolerance = 1e-9;
}  // namespace

void ParticleEffect::play() {
  if (!playing_) restart();
}

void ParticleEffect::restart() {
  if (!isActiveAndEnabled()) return;
  // Only the timeline and the owed fraction start over; particles already alive stay and age on.
  playing_ = true;
  elapsed_ = 0;
  carry_ = 0;
  emit(burst);
}

void ParticleEffect::stop() { playing_ = false; }

void ParticleEffect::clear() {
  batches_.clear();
  live_ = 0;
}

void ParticleEffect::OnEnable() {
  if (playOnAwake) play();
}

void ParticleEffect::OnDisable() {
  stop();
  clear();
}

void ParticleEffect::Update() { advance(world().deltaTime()); }

void ParticleEffect::advance(double seconds) {
  if (!(seconds > 0)) return;
  clock_ += seconds;
  const double life = std::max(0.0, static_cast<double>(lifetime));
  // Batches are in birth order and share one lifetime, so the expired ones are all at the front.
  while (!batches_.empty() && clock_ - batches_.front().born + kTimeTolerance >= life) {
    live_ -= batches_.front().count;
    batches_.pop_front();
  }
  if (!playing_) return;
  const double end = loop ? elapsed_ + seconds : std::max(0.0, static_cast<double>(duration));
  // Only the part of the step inside the duration emits: at 0.9 s of 1 s, a step of 0.25 s counts
  // as 0.1 s.
  const double emitting = std::max(0.0, std::min(elapsed_ + seconds, end) - elapsed_);
  // At rate 10, steps of 0.25 s owe 2.5 particles each: the first emits 2 and carries 0.5, the
  // second emits 3.
  carry_ += std::max(0.0f, rate) * emitting;
  const double whole = std::floor(carry_ + kTimeTolerance);
  // The tolerance may round a sum just below a whole number up, which would leave a tiny negative
  // carry without the clamp.
  carry_ = std::max(0.0, carry_ - whole);
  emit(static_cast<int>(whole));
  elapsed_ += seconds;
  if (!loop && elapsed_ + kTimeTolerance >= end) playing_ = false;
}

void ParticleEffect::emit(int count) {
  if (count <= 0 || !(lifetime > 0)) return;
  // Exact equality works because born is a copy of clock_; emissions between two advances of the
  // clock share one batch.
  if (!batches_.empty() && batches_.back().born == clock_)
    batches_.back().count += count;
  else
    batches_.push_back({clock_, count});
  live_ += count;
}

void ParticleEffect::checkContent(std::vector<std::string>& problems) const {
  if (!(rate >= 0)) problems.push_back("rate must be 0 or more");
  if (burst < 0) problems.push_back("burst must be 0 or more");
  if (!(lifetime > 0)) problems.push_back("lifetime must be above 0");
  if (!loop && !(duration >= 0)) problems.push_back("duration must be 0 or more");
  if (kind.empty()) problems.push_back("no kind: the renderer does not know what to draw");
}

}  // namespace tw
