// The platform's prompt that asks the player whether the game may track them for advertising.
// Absent (null in DeviceServices) on platforms without one, which is the shipped case; the
// interface and its test double exist so a platform that has it can be added and tested.
#pragma once

#include <functional>
#include <string_view>

#include "engine/device/device_feature.h"

namespace tw {

enum class TrackingStatus { NotDetermined, Restricted, Denied, Authorized };

std::string_view toString(TrackingStatus status);

using TrackingCallback = std::function<void(TrackingStatus)>;

class TrackingPrompt : public DeviceFeature {
 public:
  // NotDetermined until the player has answered the prompt once.
  virtual TrackingStatus status() const = 0;
  // Shows the prompt if the player has not answered yet; `done` gets the answer later.
  virtual void requestAuthorization(TrackingCallback done) = 0;
};

}  // namespace tw
