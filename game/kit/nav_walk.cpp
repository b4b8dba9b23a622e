// Walking and standing on the nav mesh.
#include "game/kit/nav_walk.h"

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"

namespace tw::nav_walk {

// Swaps a character between a moving agent and a standing obstacle, switching the old part off
// before the new one goes on.
void walk(NavMeshAgent* agent, NavMeshObstacle* obstacle, Animator* anim, glm::vec3 destination) {
  if (obstacle) obstacle->setEnabled(false);
  if (agent) {
    agent->setEnabled(true);
    agent->setDestination(destination);
    // Lifts the stop that stand put on the agent.
    agent->resume();
  }
  if (anim) anim->setTrigger(kRunTrigger);
}

void stand(NavMeshAgent* agent, NavMeshObstacle* obstacle, Animator* anim) {
  if (agent) {
    agent->stop();
    agent->setEnabled(false);
  }
  if (obstacle) obstacle->setEnabled(true);
  if (anim) anim->setTrigger(kIdleTrigger);
}

}  // namespace tw::nav_walk
