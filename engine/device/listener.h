// Notifications that never reach a receiver that is gone.
//
// A platform call names who is to be told of its outcome, and the answer comes later: a
// component that asked for an ad may be destroyed (a scene change) before the answer arrives.
// - Listener interfaces derive from DeviceListener; a service keeps ListenerRefs to them, which
//   read empty once the listener is destroyed, so the late notification is dropped.
// - Plain callbacks are wrapped with guarded(owner, callback) when they touch an object of the
//   world: the callback is skipped once the owner (a component, a game object) is destroyed.
// Depends on engine/world/lifetime.h for the owner guard. Single-threaded, like the world.
#pragma once

#include <memory>
#include <utility>

#include "engine/world/lifetime.h"

namespace tw {

// Virtual base of the listener interfaces, so one class can implement several of them and
// still have one liveness token.
class DeviceListener {
 public:
  DeviceListener() : alive_(std::make_shared<char>()) {}
  // A copy is a new listener: requests made with the original are not the copy's.
  DeviceListener(const DeviceListener&) : DeviceListener() {}
  DeviceListener& operator=(const DeviceListener&) { return *this; }
  virtual ~DeviceListener() = default;

  std::weak_ptr<const void> aliveToken() const { return alive_; }

 private:
  std::shared_ptr<const char> alive_;
};

template <class T>
class ListenerRef {
 public:
  ListenerRef() = default;
  ListenerRef(T& listener) : listener_(&listener), alive_(listener.aliveToken()) {}

  T* get() const { return alive_.expired() ? nullptr : listener_; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  T* listener_ = nullptr;
  std::weak_ptr<const void> alive_;
};

// `callback`, made to do nothing once `owner` has been destroyed. Null owner: always runs.
template <class F>
auto guarded(const Lifetime* owner, F callback) {
  return [owner = Ref<const Lifetime>(owner), guardedOwner = owner != nullptr,
          callback = std::move(callback)](auto&&... args) mutable {
    if (guardedOwner && !owner) return;
    callback(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace tw
