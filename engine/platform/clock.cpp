// The UTC clocks. Depends on <chrono> only: since C++20 system_clock counts from the Unix epoch.
#include "engine/platform/clock.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace tw {

std::int64_t UtcClock::nowWholeSeconds() const {
  const double seconds = std::floor(nowSeconds());
  // A manual clock can be set to anything; converting an out-of-range double is undefined, so
  // saturate instead.
  constexpr double kLimit = 9.2e18;
  if (std::isnan(seconds)) return 0;
  if (seconds >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (seconds <= -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(seconds);
}

double SystemUtcClock::nowSeconds() const {
  using Seconds = std::chrono::duration<double>;
  return std::chrono::duration_cast<Seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace tw
