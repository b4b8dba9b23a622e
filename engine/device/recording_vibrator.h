// A vibrator that remembers every vibration with its unscaled time: the headless default and
// the test double. Writes a developer log line per vibration only when asked to.
#pragma once

#include <vector>

#include "engine/device/vibrator.h"

namespace tw {

class RecordingVibrator final : public Vibrator {
 public:
  struct Vibration {
    double unscaledTime;
    int milliseconds;
  };

  explicit RecordingVibrator(bool hasVibrator = true) : hasVibrator_(hasVibrator) {}

  bool hasVibrator() const override { return hasVibrator_; }
  // Without a motor, and for a length of 0 or less, nothing vibrates and nothing is recorded.
  void vibrate(int milliseconds) override;

  void setHasVibrator(bool hasVibrator) { hasVibrator_ = hasVibrator; }
  void setLogging(bool logging) { logging_ = logging; }

  const std::vector<Vibration>& vibrations() const { return vibrations_; }
  std::size_t count() const { return vibrations_.size(); }
  void clear() { vibrations_.clear(); }

 private:
  bool hasVibrator_;
  bool logging_ = false;
  std::vector<Vibration> vibrations_;
};

}  // namespace tw
