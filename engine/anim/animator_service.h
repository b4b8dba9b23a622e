// Runs the world's animators once per frame, after sequences and delayed calls and before
// LateUpdate: a parameter set anywhere earlier in the frame (physics callbacks, Update, a
// sequence) takes effect in that frame, and LateUpdate sees the state it led to.
//
// Also remembers which unknown parameter names were already reported, so a character that is
// copied many times warns once. Depends on engine_core.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/world/lifetime.h"
#include "engine/world/world_service.h"

namespace tw {

class Animator;

class AnimatorService : public WorldService {
 public:
  void add(Animator& animator);
  void remove(Animator& animator);
  std::size_t animatorCount() const { return animators_.size(); }

  // True the first time `key` is seen in this world.
  bool firstReport(const std::string& key) { return reported_.insert(key).second; }

  void onAnimate(World& world) override;

 private:
  std::vector<Ref<Animator>> animators_;
  std::set<std::string> reported_;
};

}  // namespace tw
