// The scripted tracking prompt; see scripted_tracking_prompt.h.
#include "engine/device/scripted_tracking_prompt.h"

#include <utility>

namespace tw {

void ScriptedTrackingPrompt::requestAuthorization(TrackingCallback done) {
  ++requests_;
  const bool ask = status_ == TrackingStatus::NotDetermined && !prompting_;
  if (ask) {
    ++promptsShown_;
    prompting_ = true;
  }
  // A request made while the prompt is up is answered with the same answer, after it.
  const double due = status_ == TrackingStatus::NotDetermined ? now() + answerSeconds_ : now();
  queue_.post(due, [this, ask, done = std::move(done)] {
    if (ask) {
      status_ = answer_;
      prompting_ = false;
    }
    if (done) done(status_);
  });
}

}  // namespace tw
