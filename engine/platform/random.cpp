// Seeded random numbers with a mapping of our own from the 64-bit engine to the ranges: the
// standard distributions are implementation-defined, so a seeded headless run would differ
// between standard libraries. mt19937_64 itself is fully specified.
#include "engine/platform/random.h"

#include <algorithm>
#include <limits>

namespace tw {
namespace {

// Exactly 2^24 + 1 equally likely steps from `from` to `to`, both included: a float has 24 bits of
// mantissa, so finer steps would not give different values in [0, 1].
constexpr std::uint64_t kFloatSteps = std::uint64_t{1} << 24;

}  // namespace

std::uint64_t Random::below(std::uint64_t count) {
  // Rejection keeps every value equally likely; `limit` is the largest multiple of `count` that
  // fits, so at most half of the draws (and for game-sized counts almost none) are redrawn.
  const std::uint64_t limit =
      std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % count;
  std::uint64_t draw = engine_();
  while (draw >= limit) draw = engine_();
  return draw % count;
}

int Random::fromTo(int from, int to) {
  if (from > to) std::swap(from, to);
  const auto count = static_cast<std::uint64_t>(std::int64_t{to} - from) + 1;
  return static_cast<int>(from + static_cast<std::int64_t>(below(count)));
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto count = static_cast<std::uint64_t>(std::int64_t{maxExclusive} - minInclusive);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(below(count)));
}

float Random::range(float from, float to) {
  const std::uint64_t step = below(kFloatSteps + 1);
  // The ends are returned as given so that both are reachable whatever the rounding in between.
  if (step == 0) return from;
  if (step == kFloatSteps) return to;
  const double t = static_cast<double>(step) / static_cast<double>(kFloatSteps);
  const double value = static_cast<double>(from) + (static_cast<double>(to) - from) * t;
  const auto [low, high] = std::minmax(from, to);
  return std::clamp(static_cast<float>(value), low, high);
}

}  // namespace tw
