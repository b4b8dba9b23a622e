// Test components that write every hook they receive into a shared log.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/world/world.h"

namespace tw::testing {

// Gives tests components that write "name.Hook" lines into one log, which the tests compare with
// the order they expect. The log is a function-local static shared by the whole test program and
// is never emptied here, so a test that reads it clears it first.
inline std::vector<std::string>& hookLog() {
  static std::vector<std::string> log;
  return log;
}

class Recorder : public Component {
  TW_COMPONENT(Recorder)
  std::string label;
  int calls = 0;

  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void FixedUpdate() override { note("FixedUpdate"); }
  void Update() override { note("Update"); }
  void LateUpdate() override { note("LateUpdate"); }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }
  void Ping() {
    note("Ping");
    ++calls;
  }

  // Registering Ping under its name is what lets invoke("Ping") reach it. The label is described
  // too, so a copied Recorder logs under the same label as its original.
  template <class R>
  static void describe(R& r) {
    r.field("label", &Recorder::label).field("calls", &Recorder::calls).method("Ping", &Recorder::Ping);
  }

 private:
  // A label wins over the object's name: with label "rec" on object "Inner" the line is
  // "rec.Awake", without it "Inner.Awake".
  void note(const char* hook) {
    hookLog().push_back((label.empty() ? gameObject().name() : label) + "." + hook);
  }
};

// Only the hooks that happen once or on changes, to keep expected logs short.
class QuietRecorder : public Component {
  TW_COMPONENT(QuietRecorder)
  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }

 private:
  void note(const char* hook) { hookLog().push_back(gameObject().name() + "." + hook); }
};

inline constexpr double kFrame = 1.0 / 60.0;

inline void runFrames(World& world, int frames, double dt = kFrame) {
  for (int i = 0; i < frames; ++i) world.step(dt);
}

}  // namespace tw::testing
