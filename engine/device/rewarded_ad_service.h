// Rewarded video ads: the operations the game uses on an advertising service, and the three
// listeners it is told the outcomes through.
//
//   initialize(game id, test mode, listener) -> initialization complete | failed(error, message)
//   load(placement, listener)                -> loaded(placement) | failed to load(placement, ...)
//   show(placement, listener)                -> show started, show clicked, show failed(...),
//                                               show completed(placement, completion state)
//
// Every outcome arrives later, on the game thread (see device_feature.h), never inside the call.
// The service keeps ListenerRefs: a listener destroyed before its answer arrives is not called.
// Headless and on the desktop the SimulatedAdService plays a fake video.
#pragma once

#include <string>
#include <string_view>

#include "engine/device/device_feature.h"
#include "engine/device/listener.h"

namespace tw {

enum class AdInitError { Internal, InvalidArgument, NotSupported };
enum class AdLoadError { NoFill, NotInitialized, InvalidArgument, Internal };
enum class AdShowError { NotReady, AlreadyShowing, VideoPlayerError, Internal };
// How a shown video ended; only Completed earns the reward.
enum class AdCompletion { Skipped, Completed, Unknown };

std::string_view toString(AdInitError error);
std::string_view toString(AdLoadError error);
std::string_view toString(AdShowError error);
std::string_view toString(AdCompletion state);

class AdInitListener : public virtual DeviceListener {
 public:
  virtual void onInitializationComplete() = 0;
  virtual void onInitializationFailed(AdInitError error, const std::string& message) = 0;
};

class AdLoadListener : public virtual DeviceListener {
 public:
  virtual void onAdLoaded(const std::string& placement) = 0;
  virtual void onAdFailedToLoad(const std::string& placement, AdLoadError error,
                                const std::string& message) = 0;
};

class AdShowListener : public virtual DeviceListener {
 public:
  virtual void onShowStarted(const std::string& placement) = 0;
  virtual void onShowClicked(const std::string& placement) = 0;
  virtual void onShowFailed(const std::string& placement, AdShowError error, const std::string& message) = 0;
  virtual void onShowCompleted(const std::string& placement, AdCompletion state) = 0;
};

class RewardedAdService : public DeviceFeature {
 public:
  // Whether the service can run on this device at all.
  virtual bool isSupported() const = 0;
  virtual void initialize(const std::string& gameId, bool testMode, AdInitListener& listener) = 0;
  virtual void load(const std::string& placement, AdLoadListener& listener) = 0;
  virtual void show(const std::string& placement, AdShowListener& listener) = 0;
};

}  // namespace tw
