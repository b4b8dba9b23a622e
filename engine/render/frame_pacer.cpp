// The steady schedule of frame starts.
#include "engine/render/frame_pacer.h"

#include <cmath>

namespace tw {

// Moves a due time on by one period per frame; a rate that is not finite and positive gives period
// 0, without waits.
FramePacer::FramePacer(double framesPerSecond)
    : period_(std::isfinite(framesPerSecond) && framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0) {}

double FramePacer::delayAfterFrame(double now) {
  if (!started_) {
    next_ = now;
    started_ = true;
  }
  next_ += period_;
  if (next_ < now) next_ = now;
  return next_ - now;
}

}  // namespace tw
