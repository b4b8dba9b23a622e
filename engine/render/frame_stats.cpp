// A ring of frame times and their order statistics.
#include "engine/render/frame_stats.h"

#include <algorithm>
#include <cmath>

namespace tw {

// Fills up to kKept times, then overwrites the oldest in place; percentiles sort a copy, because
// next_ relies on the stored order.
void FrameStats::add(double workSeconds) {
  if (samples_.size() < kKept) {
    samples_.push_back(workSeconds);
  } else {
    samples_[next_] = workSeconds;
    next_ = (next_ + 1) % kKept;
  }
  ++count_;
}

double FrameStats::percentileSeconds(double fraction) const {
  if (samples_.empty()) return 0;
  std::vector<double> sorted = samples_;
  std::sort(sorted.begin(), sorted.end());
  const double clamped = std::clamp(fraction, 0.0, 1.0);
  // Nearest rank, not interpolated: with 4 samples the median is lround(1.5) = 2, the third
  // smallest.
  const auto index = static_cast<std::size_t>(std::lround(clamped * static_cast<double>(sorted.size() - 1)));
  return sorted[index];
}

double FrameStats::medianSeconds() const { return percentileSeconds(0.5); }

}  // namespace tw
