// Shake of the local scale.
#include "engine/tween/shake_track.h"

#include <algorithm>
#include <cmath>

#include "engine/world/game_object.h"

namespace tw {

namespace {
// More changes than frames cannot be seen; the cap keeps an absurd vibrato from allocating keys
// by the billion.
constexpr double kMaxDirectionChanges = 1000;

int directionChanges(float duration, int vibrato) {
  const double changes = static_cast<double>(duration) * vibrato;
  if (!(changes > 1)) return 1;
  return static_cast<int>(std::lround(std::min(changes, kMaxDirectionChanges)));
}
}  // namespace

ShakeScaleTrack::ShakeScaleTrack(float duration, const ShakeSettings& settings, std::uint64_t seed)
    : path_(seed, settings.strength, directionChanges(duration, settings.vibrato), settings.randomness,
            settings.fadeOut) {}

void ShakeScaleTrack::begin(GameObject& object) { from_ = object.localScale(); }

void ShakeScaleTrack::apply(GameObject& object, float progress) {
  object.setLocalScale(from_ + path_.at(progress));
}

void ShakeScaleTrack::finish(GameObject& object) { object.setLocalScale(from_); }

}  // namespace tw
