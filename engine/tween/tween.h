// A handle to one running tween, returned by jump(), scaleTo() and the other starters.
//
//   jump(egg, slot.position(), 0.5f, 1, 0.11f).onComplete([&] { land(); });
//
// A handle is a value (the service and an id); it stays safe to keep and to call after its tween
// has ended, been killed or lost its object, and even after the world is gone: it then reports
// not playing and its setters do nothing. Depends on engine/world (Ref) and the easing curves.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/ease.h"
#include "engine/world/lifetime.h"

namespace tw {

class TweenService;

class Tween {
 public:
  Tween() = default;

  // Runs once, in the frame the tween reaches its end; never for a killed tween or one whose
  // object was destroyed. Replaces an earlier callback.
  Tween onComplete(std::function<void()> callback);
  Tween setEase(Ease ease);
  // Seconds of scaled time before the tween starts (and reads its start value). Only before the
  // tween has started; negative counts as 0.
  Tween setDelay(float seconds);

  // Between starting (its delay included) and its end.
  bool isPlaying() const;
  // Stops it where it is, without its completion callback.
  void kill();

 private:
  friend class TweenService;
  Tween(TweenService& service, std::uint64_t id);

  Ref<TweenService> service_;
  std::uint64_t id_ = 0;
};

}  // namespace tw
