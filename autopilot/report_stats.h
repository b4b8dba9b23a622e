// Spreads over runs: the median, 10th and 90th percentiles of a figure, for the reports of
// `sim --bot --runs N`. Pure arithmetic.
#pragma once

#include <optional>
#include <vector>

namespace tw {

// The value below which the share `q` (0..1) of `values` lies, interpolated linearly between
// the two nearest ranks (q = 0.5 of 1, 2, 3, 4 is 2.5). Nullopt for no values.
std::optional<double> percentile(std::vector<double> values, double q);

struct Spread {
  std::optional<double> median;
  std::optional<double> p10;
  std::optional<double> p90;
  int runs = 0;  // runs that had the figure
};

// Missing entries (a lock never unlocked in that run) are left out and not counted.
Spread spreadOf(const std::vector<std::optional<double>>& values);

}  // namespace tw
