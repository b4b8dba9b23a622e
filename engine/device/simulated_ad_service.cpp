// The simulated advertising service; see simulated_ad_service.h for its timeline.
#include "engine/device/simulated_ad_service.h"

#include <algorithm>
#include <utility>

namespace tw {
namespace {

struct OutcomeName {
  AdOutcome outcome;
  std::string_view name;
};

// Read in both directions, by toString and parseAdOutcome, so a name written by one is accepted by
// the other. A new outcome needs a row here, or it prints as "unknown" and cannot be parsed.
constexpr OutcomeName kOutcomeNames[] = {
    {AdOutcome::Completed, "completed"},   {AdOutcome::Skipped, "skipped"},
    {AdOutcome::LoadFailed, "loadFailed"}, {AdOutcome::ShowFailed, "showFailed"},
    {AdOutcome::Unknown, "unknown"},
};

}  // namespace

std::string_view toString(AdOutcome outcome) {
  for (const auto& n : kOutcomeNames)
    if (n.outcome == outcome) return n.name;
  return "unknown";
}

// The match is exact and case-sensitive: "loadFailed" parses, while "LoadFailed" and an empty name
// give nullopt.
std::optional<AdOutcome> parseAdOutcome(std::string_view name) {
  for (const auto& n : kOutcomeNames)
    if (n.name == name) return n.outcome;
  return std::nullopt;
}

// The outcome is settled during the call and only told later: the first check that fails decides
// the error, and both answers take the same delay. Called at 2.0 with the default 0.5 s, either is
// due at 2.5, even if the settings change meanwhile.
void SimulatedAdService::initialize(const std::string& gameId, bool testMode, AdInitListener& listener) {
  initCalls_.push_back({gameId, testMode});
  const double due = now() + settings_.initSeconds;
  ListenerRef<AdInitListener> to(listener);
  auto fail = [this, due, to](AdInitError error, std::string message) {
    queue_.post(due, [to, error, message] {
      if (to) to->onInitializationFailed(error, message);
    });
  };
  if (!settings_.supported) return fail(AdInitError::NotSupported, "ads are not supported here");
  if (gameId.empty()) return fail(AdInitError::InvalidArgument, "the game id is empty");
  if (settings_.initFails) return fail(AdInitError::Internal, "simulated initialization failure");
  queue_.post(due, [this, to] {
    // Set on delivery, not in the call, so loads made during the delay still count as
    // uninitialized. It is set even when the listener is gone.
    initialized_ = true;
    if (to) to->onInitializationComplete();
  });
}

AdOutcome SimulatedAdService::takeOutcome() {
  if (outcomes_.empty()) return settings_.defaultOutcome;
  const AdOutcome next = outcomes_.front();
  outcomes_.pop_front();
  return next;
}

void SimulatedAdService::load(const std::string& placement, AdLoadListener& listener) {
  loadCalls_.push_back(placement);
  const double due = now() + settings_.loadSeconds;
  ListenerRef<AdLoadListener> to(listener);
  auto fail = [this, due, to, placement](AdLoadError error, std::string message) {
    queue_.post(due, [to, placement, error, message] {
      if (to) to->onAdFailedToLoad(placement, error, message);
    });
  };
  if (placement.empty()) return fail(AdLoadError::InvalidArgument, "the placement id is empty");
  // Checked when asked, as a real service does: a load sent before initialization is refused
  // and the scripted outcome stays for the next video.
  if (settings_.loadNeedsInitialization && !initialized_)
    return fail(AdLoadError::NotInitialized, "the ad service is not initialized");
  // Taken only after the checks above. A LoadFailed outcome is used up here and leaves no ad
  // behind.
  const AdOutcome outcome = takeOutcome();
  if (outcome == AdOutcome::LoadFailed) return fail(AdLoadError::NoFill, "no ad available");
  queue_.post(due, [this, to, placement, outcome] {
    // The ad exists only from this delivery on, so a show made earlier finds nothing. Appending
    // keeps the oldest ad first, which is the one show() picks.
    loaded_.push_back({placement, outcome});
    if (to) to->onAdLoaded(placement);
  });
}

void SimulatedAdService::failShow(const std::string& placement, AdShowListener& listener, AdShowError error,
                                  std::string message) {
  // Due at once, yet run only by a later deliverDue, so the caller has returned from show() before
  // it hears of the failure.
  queue_.post(now(),
              [to = ListenerRef<AdShowListener>(listener), placement, error, message = std::move(message)] {
                if (to) to->onShowFailed(placement, error, message);
              });
}

void SimulatedAdService::show(const std::string& placement, AdShowListener& listener) {
  showCalls_.push_back(placement);
  auto ad = std::find_if(loaded_.begin(), loaded_.end(),
                         [&](const LoadedAd& a) { return a.placement == placement; });
  const bool wasLoaded = ad != loaded_.end();
  // Copied before the erase below, which invalidates the iterator.
  const AdOutcome outcome = wasLoaded ? ad->outcome : settings_.defaultOutcome;
  // Used up even by a show that fails, so the scripted outcomes keep pairing with the loads
  // that took them and no stale ad is left for a later show.
  if (wasLoaded) loaded_.erase(ad);
  if (video_) return failShow(placement, listener, AdShowError::AlreadyShowing, "a video is on screen");
  if (!wasLoaded)
    return failShow(placement, listener, AdShowError::NotReady, "no ad loaded for this placement");
  if (outcome == AdOutcome::ShowFailed && !settings_.showFailsAfterStart)
    return failShow(placement, listener, AdShowError::VideoPlayerError, "the video did not start");
  const std::uint64_t id = nextVideoId_++;
  // Set before the start is delivered, so a second show in the same frame is already refused as
  // AlreadyShowing.
  video_ = Video{id, placement, ListenerRef<AdShowListener>(listener), outcome};
  queue_.post(now(), [this, id] { startVideo(id); });
}

void SimulatedAdService::startVideo(std::uint64_t id) {
  // The id ties a queued start to its own video; skip() and click() guard their notifications the
  // same way.
  if (!video_ || video_->id != id) return;
  video_->playing = true;
  video_->startTime = now();
  if (auto* to = video_->listener.get()) to->onShowStarted(video_->placement);
}

const std::string& SimulatedAdService::videoPlacement() const {
  static const std::string kNone;
  return video_ ? video_->placement : kNone;
}

double SimulatedAdService::elapsed() const {
  return video_ && video_->playing ? std::max(0.0, now() - video_->startTime) : 0.0;
}

double SimulatedAdService::videoProgress() const {
  if (!video_ || !video_->playing) return 0;
  // A length of zero or less counts as fully played, which also avoids dividing by zero. Otherwise
  // 2 s into a 5 s video gives 0.4.
  if (settings_.videoSeconds <= 0) return 1;
  return std::clamp(elapsed() / settings_.videoSeconds, 0.0, 1.0);
}

bool SimulatedAdService::canSkip() const {
  return video_ && video_->playing && !video_->skipAsked && elapsed() >= settings_.skippableAfterSeconds;
}

bool SimulatedAdService::skip() {
  if (!canSkip()) return false;
  video_->skipAsked = true;
  // Through the queue, so a press made while notifications are being delivered still waits
  // for the next frame.
  queue_.post(now(), [this, id = video_->id] {
    if (video_ && video_->id == id) video_->skipDue = true;
  });
  return true;
}

bool SimulatedAdService::click() {
  if (!video_ || !video_->playing) return false;
  queue_.post(now(), [this, id = video_->id] {
    if (!video_ || video_->id != id) return;
    if (auto* to = video_->listener.get()) to->onShowClicked(video_->placement);
  });
  return true;
}

void SimulatedAdService::deliverDue() {
  // Notifications run first, so a start or a skip handed over here is acted on by advanceVideo in
  // the same delivery.
  queue_.deliverDue(now());
  advanceVideo();
}

void SimulatedAdService::advanceVideo() {
  if (!video_ || !video_->playing) return;
  // Sums of frame times: the same tolerance as the notification queue.
  const double t = elapsed() + 1e-9;
  const double length = std::max(0.0, settings_.videoSeconds);
  // Tested before the outcome, so a skip handed over on the frame where the video reaches its end
  // still reports Skipped.
  if (video_->skipDue) return endVideo(AdCompletion::Skipped);
  switch (video_->outcome) {
    case AdOutcome::ShowFailed:
      if (t >= std::min(settings_.showFailSeconds, length)) return breakVideo();
      return;
    case AdOutcome::Skipped:
      // The scripted press waits until skipping is allowed, but not beyond the video's end. With
      // scriptedSkipSeconds 2, skippableAfterSeconds 3 and a 5 s video it comes at 3; with a 2.5 s
      // video, at 2.5.
      if (t >= std::min(std::max(settings_.scriptedSkipSeconds, settings_.skippableAfterSeconds), length))
        return endVideo(AdCompletion::Skipped);
      return;
    case AdOutcome::Unknown:
      if (t >= length) return endVideo(AdCompletion::Unknown);
      return;
    case AdOutcome::Completed:
    // load() never stores an ad with LoadFailed, so this label only keeps the switch complete.
    case AdOutcome::LoadFailed:
      if (t >= length) return endVideo(AdCompletion::Completed);
      return;
  }
}

// The video is off the screen before the listener hears of it, so the listener may show the
// next ad from inside its notification.
void SimulatedAdService::endVideo(AdCompletion state) {
  Video ended = std::move(*video_);
  video_.reset();
  if (auto* to = ended.listener.get()) to->onShowCompleted(ended.placement, state);
}

// Clears the video before notifying, as endVideo does, so a show made from inside onShowFailed is
// not refused as AlreadyShowing. The moved-out copy keeps the placement and listener usable after
// the reset.
void SimulatedAdService::breakVideo() {
  Video ended = std::move(*video_);
  video_.reset();
  if (auto* to = ended.listener.get())
    to->onShowFailed(ended.placement, AdShowError::VideoPlayerError, "the video stopped playing");
}

}  // namespace tw
