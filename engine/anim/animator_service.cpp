// The per-frame animator pass.
#include "engine/anim/animator_service.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/world/world.h"

namespace tw {

void AnimatorService::add(Animator& animator) {
  for (const auto& a : animators_)
    if (a.get() == &animator) return;
  animators_.emplace_back(&animator);
}

void AnimatorService::remove(Animator& animator) {
  std::erase_if(animators_, [&](const Ref<Animator>& a) { return !a || a.get() == &animator; });
}

void AnimatorService::onAnimate(World& world) {
  const double dt = world.time().deltaTime;
  if (dt <= 0) return;
  // Advancing runs no game code, so the list cannot change under the loop.
  for (const auto& a : animators_)
    if (Animator* animator = a.get()) animator->advance(dt);
}

}  // namespace tw
