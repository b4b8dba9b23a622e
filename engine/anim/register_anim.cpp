// Registration of anim's component classes.
#include "engine/anim/register_anim.h"

#include "engine/anim/animator.h"

namespace tw {

void registerAnimComponents() { registerComponent<Animator>(); }

}  // namespace tw
