// The recording vibrator; uses the developer log (engine/platform/log.h) when logging is on.
#include "engine/device/recording_vibrator.h"

#include <string>

#include "engine/platform/log.h"

namespace tw {

void RecordingVibrator::vibrate(int milliseconds) {
  if (!hasVibrator_ || milliseconds <= 0) return;
  vibrations_.push_back({now(), milliseconds});
  traceEvent("vibration", {{"milliseconds", milliseconds}});
  if (logging_) logInfo("vibrate " + std::to_string(milliseconds) + " ms");
}

}  // namespace tw
