// Percentiles by linear interpolation between the nearest ranks.
#include "autopilot/report_stats.h"

#include <algorithm>
#include <cmath>

namespace tw {

// Sorts its own copy of the values and interpolates between the two ranks around the wanted share;
// spreadOf drops missing entries first, so no values give three empty percentiles and a count of
// zero.
std::optional<double> percentile(std::vector<double> values, double q) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const double rank = std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(rank));
  // At the top rank both neighbours are the last value, so nothing past the end is read.
  const std::size_t above = std::min(below + 1, values.size() - 1);
  const double share = rank - static_cast<double>(below);
  return values[below] + (values[above] - values[below]) * share;
}

Spread spreadOf(const std::vector<std::optional<double>>& values) {
  std::vector<double> present;
  for (const auto& v : values)
    if (v) present.push_back(*v);
  return {percentile(present, 0.5), percentile(present, 0.1), percentile(present, 0.9),
          static_cast<int>(present.size())};
}

}  // namespace tw
