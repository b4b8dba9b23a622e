// The script steps that set up the simulated platform services of a headless run: the rewarded
// video service ("ads") and the in-app review service ("review"). See docs/cli.md.
//
//   {"at": 0, "ads": {"supported": false}}
//   {"at": 0, "ads": {"showFailsAfterStart": true, "videoSeconds": 3}}
//   {"at": 0, "review": {"requestError": "storeUnavailable"}}
//
// A setting changes what the service does from then on; what it already started goes on as
// it was. Steps at 0 run before the game's first frame, so before the game first asks.
#pragma once

#include <string>

#include "engine/world/type_info.h"

namespace tw {

class World;

// Whether `action` is one of these steps.
bool isDeviceStep(const std::string& action);
// Empty when the value has the step's shape, else what is wrong with it.
std::string deviceStepProblem(const std::string& action, const Json& value);
// Applies a checked step; false with `error` set when the run's service is not simulated.
bool runDeviceStep(const std::string& action, const Json& value, World& world, std::string& error);

}  // namespace tw
