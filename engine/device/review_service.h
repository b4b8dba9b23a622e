// The in-app review service: make a client, ask it for a review flow, then launch the flow
// with the review info the request returned. Each step completes later, on the game thread,
// with success or an error (see device_feature.h). Whether a dialog really appears is the
// platform's business; the game only learns that the launch succeeded.
//
// The callbacks are plain functions: one that touches a component should be wrapped with
// guarded(component, ...) (listener.h) so it is dropped if the component is destroyed first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/device/device_feature.h"

namespace tw {

enum class ReviewError {
  None,
  NoClient,          // no client has been created
  InvalidInfo,       // the review info was not issued by a successful request, or was used up
  StoreUnavailable,  // the platform's store cannot show reviews now
  Internal,
};

std::string_view toString(ReviewError error);

struct ReviewResult {
  ReviewError error = ReviewError::None;
  std::string message;
  bool ok() const { return error == ReviewError::None; }
};

// What a successful request hands to launch: opaque to the game.
struct ReviewInfo {
  std::uint64_t token = 0;
  bool valid() const { return token != 0; }
};

using ReviewFlowCallback = std::function<void(const ReviewResult&, const ReviewInfo&)>;
using ReviewLaunchCallback = std::function<void(const ReviewResult&)>;

class ReviewService : public DeviceFeature {
 public:
  // Makes the platform's review client (a real platform builds its review manager here). The
  // flow operations below need one.
  virtual void createClient() = 0;
  virtual void requestReviewFlow(ReviewFlowCallback done) = 0;
  virtual void launchReviewFlow(const ReviewInfo& info, ReviewLaunchCallback done) = 0;
};

}  // namespace tw
