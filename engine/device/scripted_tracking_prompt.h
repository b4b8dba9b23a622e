// A tracking prompt whose player gives a chosen answer after a delay of unscaled time. Like the
// platform's, it asks once: later requests are answered with the stored status, and
// promptsShown() counts only the times it really asked.
#pragma once

#include "engine/device/notification_queue.h"
#include "engine/device/tracking_prompt.h"

namespace tw {

class ScriptedTrackingPrompt final : public TrackingPrompt {
 public:
  explicit ScriptedTrackingPrompt(TrackingStatus answer = TrackingStatus::Denied, double answerSeconds = 1.0)
      : answer_(answer), answerSeconds_(answerSeconds) {}

  void setAnswer(TrackingStatus answer) { answer_ = answer; }

  TrackingStatus status() const override { return status_; }
  void requestAuthorization(TrackingCallback done) override;
  void deliverDue() override { queue_.deliverDue(now()); }

  int requests() const { return requests_; }
  int promptsShown() const { return promptsShown_; }

 private:
  TrackingStatus answer_;
  double answerSeconds_;
  TrackingStatus status_ = TrackingStatus::NotDetermined;
  bool prompting_ = false;
  NotificationQueue queue_;
  int requests_ = 0;
  int promptsShown_ = 0;
};

}  // namespace tw
