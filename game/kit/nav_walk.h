// Walking a character along the nav mesh and standing it still, done one way by every character
// that walks on its own (customers, staff). Standing switches the character's obstacle on, so the
// others walk round it; walking switches it off first, because an agent on the same object stays
// out of the crowd while its obstacle is on. The animation triggers "Run" and "Idle" go with
// them. Any of the three parts may be missing; what is there still acts.
// Depends on engine_nav and engine_anim.
#pragma once

#include <glm/glm.hpp>

namespace tw {

class Animator;
class NavMeshAgent;
class NavMeshObstacle;

namespace nav_walk {

inline constexpr const char* kRunTrigger = "Run";
inline constexpr const char* kIdleTrigger = "Idle";

void walk(NavMeshAgent* agent, NavMeshObstacle* obstacle, Animator* anim, glm::vec3 destination);
void stand(NavMeshAgent* agent, NavMeshObstacle* obstacle, Animator* anim);

}  // namespace nav_walk
}  // namespace tw
