// The device's vibration motor: whether there is one, and a vibration of some milliseconds.
//
// Headless and in tests the RecordingVibrator stands in; the desktop rumbles a gamepad. An
// implementation needs only the two operations below (a device without a motor answers false
// and ignores vibrate).
#pragma once

#include "engine/device/device_feature.h"

namespace tw {

class Vibrator : public DeviceFeature {
 public:
  virtual bool hasVibrator() const = 0;
  virtual void vibrate(int milliseconds) = 0;
};

}  // namespace tw
