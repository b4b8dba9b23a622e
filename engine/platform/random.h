// Seedable random numbers. One source per world, so a seeded run is reproducible: the same seed
// gives the same numbers on every run and every standard library (the mapping to ranges is ours).
#pragma once

#include <cstdint>
#include <random>

namespace tw {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x7477u) : engine_(seed) {}

  void seed(std::uint64_t seed) { engine_.seed(seed); }

  // An integer from `from` to `to`, both included. Swapped ends are put in order.
  int fromTo(int from, int to);
  // An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // A real from the closed range [from, to] (swapped ends work too): one of 2^24 + 1 evenly
  // spaced values, `from` and `to` themselves included.
  float range(float from, float to);
  // A real from [0, 1].
  float value() { return range(0.0f, 1.0f); }

 private:
  // A uniform draw from [0, count), count > 0.
  std::uint64_t below(std::uint64_t count);

  std::mt19937_64 engine_;
};

}  // namespace tw
