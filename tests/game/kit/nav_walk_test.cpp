// Walking and standing on the nav mesh: a walking character leaves its obstacle behind and heads
// for its destination, a standing one is an obstacle the others walk round.
#include "game/kit/nav_walk.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/nav/nav.h"
#include "engine/world/world.h"

namespace tw {
namespace {

// Switches one character between standing and walking on a 20 by 20 floor and checks the agent,
// the obstacle and the animator after each call. The two calls are opposites: stand turns the
// agent off and the obstacle on, walk does the reverse and also sets a destination. Walking is
// then run frame by frame to show that the path leads somewhere.
constexpr double kFrame = 1.0 / 60;

class NavWalkTest : public ::testing::Test {
 protected:
  NavWalkTest() {
    world.createObject("Floor").addComponent<NavSurface>().size = {20, 0.1f, 20};
    GameObject& o = world.createObject("Walker");
    agent = &o.addComponent<NavMeshAgent>();
    obstacle = &o.addComponent<NavMeshObstacle>();
    // Starts as a walker would, so it is stand that has to turn the obstacle on.
    obstacle->setEnabled(false);
    anim = &o.addComponent<Animator>();
    anim->controller =
        std::string(TW_SOURCE_DIR) + "/tests/game/eggfarm/content/animations/egg_customer.json";
    world.step(kFrame);
  }

  World world;
  // Declared after the world it comes from, and ready before the constructor body adds the surface
  // and the agent.
  NavService& nav = world.ensureService<NavService>();
  NavMeshAgent* agent = nullptr;
  NavMeshObstacle* obstacle = nullptr;
  Animator* anim = nullptr;
};

TEST_F(NavWalkTest, aStandingCharacterIsAnObstacleAndWalkingAgainTakesItToItsNewDestination) {
  nav_walk::stand(agent, obstacle, anim);
  EXPECT_FALSE(agent->enabled());
  EXPECT_TRUE(obstacle->enabled());
  EXPECT_TRUE(anim->isTriggerSet("Idle"));

  nav_walk::walk(agent, obstacle, anim, {5, 0, 5});
  EXPECT_FALSE(obstacle->enabled());
  EXPECT_TRUE(agent->enabled());
  EXPECT_FALSE(agent->isStopped());
  EXPECT_LT(glm::distance(agent->destination(), glm::vec3(5, 0, 5)), 0.3f);
  EXPECT_TRUE(anim->isTriggerSet("Run"));
  // At most 600 frames, ten seconds of game time. The loop also ends if the path is lost, so the
  // distance check below decides whether the character arrived.
  for (int i = 0; i < 600 && agent->hasPath(); ++i) world.step(kFrame);
  EXPECT_LT(glm::distance(agent->gameObject().position(), glm::vec3(5, 0, 5)), 0.3f);
}

TEST_F(NavWalkTest, aCharacterWithoutAgentObstacleOrAnimatorStillDoesWhatItCan) {
  nav_walk::walk(nullptr, obstacle, nullptr, {5, 0, 5});
  EXPECT_FALSE(obstacle->enabled());
  nav_walk::stand(agent, nullptr, nullptr);
  EXPECT_FALSE(agent->enabled());
}

}  // namespace
}  // namespace tw
