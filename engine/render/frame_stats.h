// Frame times as measured by the window: the work of each frame (input, the world's step,
// drawing and presenting, without the pacing wait), kept for the last few thousand frames.
#pragma once

#include <cstddef>
#include <vector>

namespace tw {

class FrameStats {
 public:
  static constexpr std::size_t kKept = 4096;

  void add(double workSeconds);
  std::size_t count() const { return count_; }
  // Over the kept frames; 0 without any.
  double medianSeconds() const;
  double percentileSeconds(double fraction) const;

 private:
  std::vector<double> samples_;
  std::size_t next_ = 0;
  std::size_t count_ = 0;
};

}  // namespace tw
