// The input service of a world: taps counted per frame, what game code registered a tap to
// mean, and the frame-start dispatch of the joysticks' move events (docs/engine/input.md).
//
// Everything the platform feeds between frames is applied at the start of the next frame,
// before physics and Update, as the frame order wants. Depends on engine_core.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/world/lifetime.h"
#include "engine/world/world_service.h"

namespace tw {

class Component;
class VirtualJoystick;

class InputState : public WorldService {
 public:
  using TapListenerId = std::uint64_t;

  // From the platform: one tap (a touch or click). It counts in the frame that begins next.
  void tap() { ++pendingTaps_; }
  int tapsThisFrame() const { return frameTaps_; }
  bool tappedThisFrame() const { return frameTaps_ > 0; }

  // Called once per tap at the start of the frame it counts in. With an owner, the listener
  // goes away by itself when the owner is destroyed.
  TapListenerId addTapListener(std::function<void()> listener, Component* owner = nullptr);
  void removeTapListener(TapListenerId id);
  std::size_t tapListenerCount() const;

  void addJoystick(VirtualJoystick& joystick);
  void removeJoystick(VirtualJoystick& joystick);

  void onFrameBegin(World& world) override;

 private:
  struct TapListener {
    TapListenerId id;
    std::function<void()> call;
    bool owned;
    Ref<Component> owner;
    bool removed = false;
  };

  void dispatchTaps();

  int pendingTaps_ = 0;
  int frameTaps_ = 0;
  TapListenerId nextId_ = 1;
  std::vector<TapListener> tapListeners_;
  std::vector<Ref<VirtualJoystick>> joysticks_;
};

}  // namespace tw
