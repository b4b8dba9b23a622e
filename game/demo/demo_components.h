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
  void Start() override;
  Task Count();
  void Reset();
  template <class R>
  static void describe(R& r) {
    r.field("interval", &DemoCounter::interval)
        .field("total", &DemoCounter::total)
        .field("ticks", &DemoCounter::ticks)
        .method("Reset", &DemoCounter::Reset);
  }
};

void registerDemoComponents();

}  // namespace tw
