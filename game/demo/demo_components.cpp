/*
 * Turns an object at a steady rate, keeps a running random total, and copies an object's position
 * and the clock into fields. The total is read from the preferences once at start; after that each
 * change to it is written back at once, so field and stored value stay equal.
 */
#include "game/demo/demo_components.h"

#include <climits>
#include <stdexcept>

#include "engine/store/pref_store.h"
#include "engine/world/world.h"

namespace tw {

void DemoSpinner::Update() {
  // Scaled by the frame time: 90 degrees per second over 0.02 s turns 1.8 degrees.
  gameObject().rotate({0, degreesPerSecond * static_cast<float>(world().deltaTime()), 0});
}

void DemoCounter::Start() {
  total = static_cast<int>(world().prefs().getIntIn("DemoTotal", INT_MIN, INT_MAX, 0));
  startSequence(Count());
}

Task DemoCounter::Count() {
  while (true) {
    co_await wait(interval);
    ++ticks;
    total += world().random().fromTo(1, 3);
    world().prefs().setInt("DemoTotal", total);
  }
}

void DemoCounter::Reset() {
  total = 0;
  world().prefs().setInt("DemoTotal", 0);
}

void DemoCounter::SetTotalText(std::string text) {
  try {
    total = std::stoi(text);
  } catch (const std::exception&) {
    return;  // not a number (or out of range): keep the total
  }
  world().prefs().setInt("DemoTotal", total);
}

void DemoTracker::Update() {
  position = gameObject().position();
  utc = static_cast<int>(world().clock().nowWholeSeconds());
}

void registerDemoComponents() {
  registerComponent<DemoSpinner>();
  registerComponent<DemoCounter>();
  registerComponent<DemoTracker>();
}

}  // namespace tw
