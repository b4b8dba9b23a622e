// The simulated review service; see simulated_review_service.h.
#include "engine/device/simulated_review_service.h"

#include <utility>

namespace tw {
namespace {

ReviewResult failure(ReviewError error) { return {error, std::string(toString(error))}; }

}  // namespace

void SimulatedReviewService::requestReviewFlow(ReviewFlowCallback done) {
  ++requests_;
  const double due = now() + settings_.requestSeconds;
  const ReviewError error = clientsCreated_ == 0 ? ReviewError::NoClient : settings_.requestError;
  if (error != ReviewError::None) {
    queue_.post(due, [done = std::move(done), error] {
      if (done) done(failure(error), ReviewInfo{});
    });
    return;
  }
  // The info is issued when the request completes, as the platform's is.
  queue_.post(due, [this, done = std::move(done)] {
    const ReviewInfo info{nextToken_++};
    openInfos_.insert(info.token);
    if (done) done(ReviewResult{}, info);
  });
}

void SimulatedReviewService::launchReviewFlow(const ReviewInfo& info, ReviewLaunchCallback done) {
  ++launches_;
  const double due = now() + settings_.launchSeconds;
  ReviewError error = settings_.launchError;
  // Used up when asked, so two launches with one info cannot both succeed.
  if (openInfos_.erase(info.token) == 0) error = ReviewError::InvalidInfo;
  if (clientsCreated_ == 0) error = ReviewError::NoClient;
  queue_.post(due, [this, done = std::move(done), error] {
    if (error == ReviewError::None) ++successfulLaunches_;
    if (done) done(error == ReviewError::None ? ReviewResult{} : failure(error));
  });
}

}  // namespace tw
