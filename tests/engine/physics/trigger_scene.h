// Test components and a small fixture for trigger callbacks: a recorder that writes every
// callback into a log ("Walker enter Station") and can act from inside it, and helpers that
// place volumes and bodies.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/reflect.h"
#include "engine/world/world.h"

namespace tw::testing {

inline constexpr double kStep = FrameTime::kFixedDeltaTime;

class TriggerRecorder : public Component {
  TW_COMPONENT(TriggerRecorder)
  std::vector<std::string>* log = nullptr;
  std::string label;  // the object's name when empty
  std::function<void(Collider&)> onEnter;
  std::function<void(Collider&)> onStay;
  std::function<void(Collider&)> onExit;
  double seenDeltaTime = -1;
  bool seenInFixedStep = false;

  void OnTriggerEnter(Collider& volume) override { note("enter", volume, onEnter); }
  void OnTriggerStay(Collider& volume) override { note("stay", volume, onStay); }
  void OnTriggerExit(Collider& volume) override { note("exit", volume, onExit); }

 private:
  void note(const char* what, Collider& volume, const std::function<void(Collider&)>& act) {
    seenDeltaTime = world().time().deltaTime;
    seenInFixedStep = world().time().inFixedStep;
    if (log)
      log->push_back((label.empty() ? gameObject().name() : label) + " " + what + " " +
                     volume.gameObject().name());
    if (act) act(volume);
  }
};

// Colliders are configured while their object is off, so they join as what they are meant
// to be, in the order they are made.
template <class C>
C& addConfigured(GameObject& object, const std::function<void(C&)>& set) {
  const bool wasActive = object.activeSelf();
  object.setActive(false);
  C& c = object.addComponent<C>();
  set(c);
  object.setActive(wasActive);
  return c;
}

struct TriggerFixture : ::testing::Test {
  World world;
  std::vector<std::string> log;

  // A box volume, 2 m on each side unless `size` says otherwise.
  GameObject& volume(const char* name, glm::vec3 position, GameObject* parent = nullptr,
                     glm::vec3 size = glm::vec3(2.0f)) {
    GameObject& o = world.createObject(name, parent);
    o.setTag("Trigger");
    o.setPosition(position);
    addConfigured<BoxCollider>(o, [&](BoxCollider& c) {
      c.isTrigger = true;
      c.size = size;
    });
    return o;
  }

  // A sphere body with a recorder.
  GameObject& body(const char* name, glm::vec3 position, float radius = 0.5f) {
    GameObject& o = world.createObject(name);
    o.setPosition(position);
    addConfigured<SphereCollider>(o, [&](SphereCollider& c) { c.radius = radius; });
    recorder(o);
    return o;
  }

  TriggerRecorder& recorder(GameObject& o, std::string label = {}) {
    TriggerRecorder& r = o.addComponent<TriggerRecorder>();
    r.log = &log;
    r.label = std::move(label);
    return r;
  }

  PhysicsWorld& physics() { return world.ensureService<PhysicsWorld>(); }

  // Runs `frames` frames of exactly one physics step each; returns what they logged.
  std::vector<std::string> steps(int frames = 1) {
    log.clear();
    for (int i = 0; i < frames; ++i) world.step(kStep);
    return log;
  }

  static std::vector<std::string> names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (const Collider* c : colliders) out.push_back(c->gameObject().name());
    return out;
  }
};

using Log = std::vector<std::string>;

}  // namespace tw::testing
