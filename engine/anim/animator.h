// The Animator component: plays one animation controller on its object. Game code sets the
// controller's parameters by name and asks which state is playing; the animator service moves
// between states once per frame (docs/engine/anim.md).
//
// Depends on engine_core (component, reflection, services) and anim's controller library.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/reflect/reflect.h"

namespace tw {

class Animator : public Component {
  TW_COMPONENT(Animator)

  // The controller file, relative to the animation content root. Loaded on first use, and
  // again whenever this changes.
  std::string controller;
  // Multiplies the state time (and so exit times); 0 holds the current state's time still.
  float speed = 1;
  // The children (by name) that the drawn pose moves; empty: the object and all it holds. A hen
  // lies down alone while its nest, belt, ring and labels stay as they are.
  std::vector<std::string> posedParts;
  // Children (by name, left first) drawn swinging as arms and legs while the character runs,
  // each about its own origin (a shoulder, a hip); arms reach forward while carrying.
  std::vector<std::string> arms;
  std::vector<std::string> legs;

  // Parameters. A name the controller does not have, or has with another kind, changes
  // nothing and reads as false / 0; each such name is reported once per world.
  void setBool(std::string_view name, bool value);
  void setInteger(std::string_view name, int value);
  void setFloat(std::string_view name, float value);
  // A trigger stays set until a transition that tests it fires, or until reset.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool getBool(std::string_view name) const;
  int getInteger(std::string_view name) const;
  float getFloat(std::string_view name) const;
  bool isTriggerSet(std::string_view name) const;
  // Silent: for the content checker and for code that adapts to what the content offers.
  bool hasParameter(std::string_view name, AnimParamKind kind) const;

  // The playing state; empty while no controller could be loaded.
  const std::string& currentStateName() const;
  bool isInState(std::string_view name) const;
  // Seconds spent in the current state, scaled by time scale and `speed`.
  double stateTime() const;
  // The state left by the last transition while its blend runs, else empty.
  const std::string& previousStateName() const;
  // 1 when the current state plays alone; from 0 to 1 over the last transition's duration.
  float blendWeight() const;

  // The loaded controller, or null.
  const AnimationController* controllerData() const;

  // One frame of `deltaSeconds` scaled time: advances the state time and fires at most one
  // transition. The animator service calls this; a delta of 0 (time scale 0) changes nothing.
  void advance(double deltaSeconds);

  void OnEnable() override;
  void OnDisable() override;
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("posedParts", &Animator::posedParts)
        .field("arms", &Animator::arms)
        .field("legs", &Animator::legs);
  }

 private:
  struct Playback {
    std::string loadedPath;
    bool loadTried = false;
    std::shared_ptr<const AnimationController> data;
    std::vector<double> values;
    int state = -1;
    double stateTime = 0;
    int previousState = -1;
    double blendTime = 0;
    double blendDuration = 0;
  };

  // The playback for the current `controller`, loading it when the field has changed. Queries
  // may load, hence the one mutable member.
  Playback& playback() const;
  // The parameter's index, or -1 after reporting the name once.
  int parameterIndex(std::string_view name, AnimParamKind kind) const;
  bool conditionsHold(const AnimTransition& t, const Playback& p) const;
  void fire(const AnimTransition& t, Playback& p);

  mutable Playback playback_;
};

}  // namespace tw
