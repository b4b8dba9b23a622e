// Frame-start input: joystick events first, then taps, as the frame order lists them.
#include "engine/input/input_state.h"

#include <algorithm>

#include "engine/input/virtual_joystick.h"
#include "engine/world/component.h"

namespace tw {

InputState::TapListenerId InputState::addTapListener(std::function<void()> listener, Component* owner) {
  const TapListenerId id = nextId_++;
  tapListeners_.push_back({id, std::move(listener), owner != nullptr, Ref<Component>(owner)});
  return id;
}

void InputState::removeTapListener(TapListenerId id) {
  // Only marked here: the list may be in the middle of a dispatch.
  for (auto& l : tapListeners_)
    if (l.id == id) l.removed = true;
}

std::size_t InputState::tapListenerCount() const {
  return static_cast<std::size_t>(
      std::count_if(tapListeners_.begin(), tapListeners_.end(),
                    [](const TapListener& l) { return !l.removed && (!l.owned || l.owner); }));
}

void InputState::addJoystick(VirtualJoystick& joystick) {
  for (const auto& j : joysticks_)
    if (j.get() == &joystick) return;
  joysticks_.emplace_back(&joystick);
}

void InputState::removeJoystick(VirtualJoystick& joystick) {
  std::erase_if(joysticks_, [&](const Ref<VirtualJoystick>& j) { return !j || j.get() == &joystick; });
}

void InputState::onFrameBegin(World&) {
  frameTaps_ = pendingTaps_;
  pendingTaps_ = 0;
  // Bound methods may create, hide or destroy joysticks: walk a copy.
  const std::vector<Ref<VirtualJoystick>> joysticks = joysticks_;
  for (const auto& j : joysticks)
    if (VirtualJoystick* joystick = j.get()) joystick->dispatchMoveEvents();
  if (frameTaps_ > 0) dispatchTaps();
}

void InputState::dispatchTaps() {
  // Listeners added during the dispatch wait for the next tap; removed ones are skipped at once.
  const std::size_t count = tapListeners_.size();
  for (int tap = 0; tap < frameTaps_; ++tap) {
    for (std::size_t i = 0; i < count && i < tapListeners_.size(); ++i) {
      if (tapListeners_[i].removed) continue;
      if (tapListeners_[i].owned && !tapListeners_[i].owner) {
        tapListeners_[i].removed = true;
        continue;
      }
      // A copy: the listener may add listeners and so move the vector it lives in.
      const std::function<void()> call = tapListeners_[i].call;
      if (call) call();
    }
  }
  std::erase_if(tapListeners_, [](const TapListener& l) { return l.removed || (l.owned && !l.owner); });
}

}  // namespace tw
