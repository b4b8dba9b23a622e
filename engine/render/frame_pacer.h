// Frame pacing: how long to wait after a frame so frames start at a steady rate (60 a second,
// 30 in low-power mode). A late frame is not made up for with a burst of quick ones: the
// schedule starts over from it. Pure arithmetic on seconds of a steady clock.
#pragma once

namespace tw {

class FramePacer {
 public:
  explicit FramePacer(double framesPerSecond);

  double period() const { return period_; }
  // Seconds to wait after a frame that ended at `now`; 0 when the frame is late.
  double delayAfterFrame(double now);

 private:
  double period_;
  double next_ = 0;
  bool started_ = false;
};

}  // namespace tw
