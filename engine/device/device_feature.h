// The common base of every platform feature (vibrator, rewarded ads, review, tracking prompt).
//
// A feature sees the game's unscaled clock and hands its notifications over on the game thread:
// DeviceServices sets the time and calls deliverDue() at the start of every frame. Notifications
// are therefore never delivered inside the call that asked for them, and they keep running
// while the game's time scale is 0 (a rewarded video pauses the game but not the video).
// A real platform service that reports from another thread queues its reports and hands them
// over in deliverDue().
#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/world/event_trace.h"

namespace tw {

class DeviceFeature {
 public:
  DeviceFeature() = default;
  DeviceFeature(const DeviceFeature&) = delete;
  DeviceFeature& operator=(const DeviceFeature&) = delete;
  virtual ~DeviceFeature() = default;

  // Real seconds since the world began, as of the start of the current frame.
  double now() const { return now_; }
  void setTime(double unscaledTime) { now_ = unscaledTime; }

  // Delivers the notifications due by now(). Those asked for while it runs wait for the next
  // call, so a listener that answers a notification with a new request hears back a frame later.
  virtual void deliverDue() {}

  // The event trace of the world the feature serves (DeviceServices keeps it current); a
  // feature reports what it does to the device through traceEvent, which is free while none runs.
  void setTrace(EventTrace* trace, const World* world) {
    trace_ = world ? trace : nullptr;
    traceWorld_ = world;
  }

  // For tests that drive a feature without a world.
  void update(double unscaledTime) {
    setTime(unscaledTime);
    deliverDue();
  }

 protected:
  void traceEvent(std::string_view kind, std::initializer_list<TraceField> fields) const {
    if (trace_) trace_->record(*traceWorld_, kind, nullptr, fields);
  }

 private:
  double now_ = 0;
  EventTrace* trace_ = nullptr;
  const World* traceWorld_ = nullptr;
};

}  // namespace tw
