// Components: the behaviour attached to objects.
//
// The world calls the hooks in the order of the frame (docs/architecture.md): Awake when created,
// OnEnable each time the component becomes active, Start once before its first Update,
// FixedUpdate on each 0.02 s physics step, Update and LateUpdate once per frame, OnDisable when it
// stops being active, OnDestroy when it goes. Hook names follow the content's vocabulary, which
// is why they are PascalCase unlike the rest of the engine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world/lifetime.h"
#include "engine/world/sequence.h"

namespace tw {

class GameObject;
class World;
class TypeInfo;
class Collider;

class Component : public Lifetime {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *object_; }
  World& world() const;
  virtual const TypeInfo& typeInfo() const = 0;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Timed sequences (coroutines) owned by this component. A sequence runs at once up to its
  // first wait. It ends when the object stops being active in the hierarchy or is destroyed.
  SequenceHandle startSequence(Task task);
  void stopSequence(SequenceHandle handle);
  void stopAllSequences();

  // Calls the reflected method `method` after `delaySeconds` of scaled time, also while the
  // object is inactive; destroying the component cancels it.
  void invoke(std::string_view method, double delaySeconds);
  void invokeRepeating(std::string_view method, double delaySeconds, double repeatSeconds);
  // Cancels the pending calls of `method`, or all of them when empty.
  void cancelInvoke(std::string_view method = {});
  bool isInvoking(std::string_view method) const;

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions of the per-frame hooks unregister the component, so classes that do not
  // override them cost nothing per frame.
  virtual void FixedUpdate() { hooks_ &= ~kFixedUpdateHook; }
  virtual void Update() { hooks_ &= ~kUpdateHook; }
  virtual void LateUpdate() { hooks_ &= ~kLateUpdateHook; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  // The base version marks the component as not wanting it: a body in a volume is told every
  // physics step, and most of its components have nothing to do with that.
  virtual void OnTriggerStay(Collider& /*other*/) { hooks_ &= ~kTriggerStayHook; }
  virtual void OnTriggerExit(Collider& /*other*/) {}

  // What the content checker should report about this component's set-up (a missing child,
  // trigger or sound name), one message each. Called on loaded, not yet woken objects.
  virtual void checkContent(std::vector<std::string>& /*problems*/) const {}

  // False once the base OnTriggerStay has run: the class does not override it.
  bool wantsTriggerStay() const { return hooks_ & kTriggerStayHook; }

 private:
  friend class World;
  friend class GameObject;
  friend class Scheduler;

  static constexpr std::uint8_t kUpdateHook = 1;
  static constexpr std::uint8_t kFixedUpdateHook = 2;
  static constexpr std::uint8_t kLateUpdateHook = 4;
  static constexpr std::uint8_t kTriggerStayHook = 8;

  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableNotified_ = false;  // OnEnable called and OnDisable not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool ticking_ = false;  // started and enable-notified: receives the per-frame hooks
  std::uint8_t hooks_ = kUpdateHook | kFixedUpdateHook | kLateUpdateHook | kTriggerStayHook;
  int sequenceCount_ = 0;
};

}  // namespace tw
