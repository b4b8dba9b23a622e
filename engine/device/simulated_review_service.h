// The review service of headless runs, the desktop and tests: answers after a configurable
// delay of unscaled time with success or a chosen error, and counts what was asked of it (the
// ratings prompt's tests count clients created and launches).
#pragma once

#include <cstdint>
#include <set>

#include "engine/device/notification_queue.h"
#include "engine/device/review_service.h"

namespace tw {

struct SimulatedReviewSettings {
  double requestSeconds = 0.5;
  double launchSeconds = 0.5;
  ReviewError requestError = ReviewError::None;
  ReviewError launchError = ReviewError::None;
};

class SimulatedReviewService final : public ReviewService {
 public:
  SimulatedReviewService() = default;
  explicit SimulatedReviewService(SimulatedReviewSettings settings) : settings_(settings) {}

  SimulatedReviewSettings& settings() { return settings_; }
  const SimulatedReviewSettings& settings() const { return settings_; }

  void createClient() override { ++clientsCreated_; }
  // Fails with NoClient when no client was created. A successful request issues a review info
  // that one launch can use.
  void requestReviewFlow(ReviewFlowCallback done) override;
  // Fails with InvalidInfo for an info this service did not issue or that a launch has used.
  void launchReviewFlow(const ReviewInfo& info, ReviewLaunchCallback done) override;
  void deliverDue() override { queue_.deliverDue(now()); }

  int clientsCreated() const { return clientsCreated_; }
  int requests() const { return requests_; }
  int launches() const { return launches_; }
  // Launches that completed with success: the times a review dialog would have been offered.
  int successfulLaunches() const { return successfulLaunches_; }
  bool hasPending() const { return !queue_.empty(); }

 private:
  SimulatedReviewSettings settings_;
  NotificationQueue queue_;
  std::set<std::uint64_t> openInfos_;
  std::uint64_t nextToken_ = 1;
  int clientsCreated_ = 0;
  int requests_ = 0;
  int launches_ = 0;
  int successfulLaunches_ = 0;
};

}  // namespace tw
