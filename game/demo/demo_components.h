// A small demo level that exercises the engine until the real levels exist: a spinning marker
// and a counter that saves a running total drawn from the world's random source.
#pragma once

#include "engine/reflect/reflect.h"

namespace tw {

class DemoSpinner : public Component {
  TW_COMPONENT(DemoSpinner)
  float degreesPerSecond = 90;
  void Update() override;
  template <class R>
  static void describe(R& r) {
    r.field("degreesPerSecond", &DemoSpinner::degreesPerSecond);
  }
};

// Every `interval` seconds adds a random 1 to 3 to the saved "DemoTotal".
class DemoCounter : public Component {
  TW_COMPONENT(DemoCounter)
  float interval = 1;
  int total = 0;
  int ticks = 0;
  int taps = 0;
  void Start() override;
  Task Count();
  void Reset();
  void Tap() { ++taps; }
  // From an input field: a whole number replaces the total.
  void SetTotalText(std::string text);
  template <class R>
  static void describe(R& r) {
    r.field("interval", &DemoCounter::interval)
        .field("total", &DemoCounter::total)
        .field("ticks", &DemoCounter::ticks)
        .field("taps", &DemoCounter::taps)
        .method("Reset", &DemoCounter::Reset)
        .method("Tap", &DemoCounter::Tap)
        .method("SetTotalText", &DemoCounter::SetTotalText);
  }
};

// Shows where its object is and what the UTC clock reads, for watching from the command line.
class DemoTracker : public Component {
  TW_COMPONENT(DemoTracker)
  glm::vec3 position{0.0f};
  int utc = 0;
  void Update() override;
  template <class R>
  static void describe(R& r) {
    r.field("position", &DemoTracker::position).field("utc", &DemoTracker::utc);
  }
};

void registerDemoComponents();

}  // namespace tw
