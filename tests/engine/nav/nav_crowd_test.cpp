// Agents among each other: crossing walkers keep apart, switched-on obstacles are walked around
// and never pushed, and an agent held by its own obstacle walks on when the obstacle goes off.
#include <gtest/gtest.h>

#include "nav_fixture.h"

namespace tw::testing {
namespace {

// Each test lays a 20 by 20 floor, builds the mesh before any agent is given a destination, and
// then steps the world frame by frame until paths end or time runs out. A callback run after each
// step keeps the smallest flat distance seen, so the encounter itself is judged and not just where
// the walkers end up. Two parameterized suites vary who meets whom and what stands in the way. The
// single tests script sequences of switching, moving and destroying obstacles, where the order of
// the calls is the thing under test.
struct CrowdFixture : NavFixture {
  void SetUp() override {
    floor({0, 0, 0}, {20, 20});
    ASSERT_TRUE(nav.rebuild());
  }
};

struct Crossing {
  const char* name;
  glm::vec3 startA, goalA, startB, goalB;
  // Used by the cases that leave it out; only the overtaking case gives its own value.
  float speedB = 3.5f;
};
void PrintTo(const Crossing& c, std::ostream* os) { *os << c.name; }

struct CrossingAgents : CrowdFixture, ::testing::WithParamInterface<Crossing> {};

TEST_P(CrossingAgents, keepApartAndBothArrive) {
  const Crossing& c = GetParam();
  NavMeshAgent& a = agent("A", c.startA);
  NavMeshAgent& b = agent("B", c.startB);
  b.speed = c.speedB;
  ASSERT_TRUE(a.setDestination(c.goalA));
  ASSERT_TRUE(b.setDestination(c.goalB));
  // Starts larger than any distance the floor allows, so the first frame's measurement replaces
  // it.
  float closest = 1e9f;
  // Ends only once neither agent has a path in the same frame. The distance callback runs before
  // that condition is asked, so the final frame is measured as well. A timeout gives -1, which the
  // check on the result turns into a failure.
  const double took = runUntil(
      [&] { return !a.hasPath() && !b.hasPath(); }, 15.0,
      [&] {
        closest = std::min(closest, flatDistance(a.gameObject().position(), b.gameObject().position()));
      });
  EXPECT_GT(took, 0);
  // Centres two radii apart would just touch, and the factor tolerates a fifth of overlap: with a
  // radius of 0.35 they must stay more than 0.56 apart.
  EXPECT_GT(closest, 2 * a.radius * 0.8f);
  EXPECT_LT(flatDistance(a.gameObject().position(), c.goalA), 0.2f);
  EXPECT_LT(flatDistance(b.gameObject().position(), c.goalB), 0.2f);
}

// In the overtaking case B starts 3 m ahead on the same line and ends beside it, so the two goals
// do not compete. B covers about 11.1 m at 1.5 m/s, some 7.4 s, well within the 15 s limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossingAgents,
    ::testing::Values(Crossing{"head on", {-6, 0, 0}, {6, 0, 0}, {6, 0, 0}, {-6, 0, 0}},
                      Crossing{"at right angles", {-6, 0, 0}, {6, 0, 0}, {0, 0, -6}, {0, 0, 6}},
                      Crossing{
                          "overtaking a slower one", {-8, 0, 0}, {8, 0, 0}, {-5, 0, 0}, {6, 0, 1.5f}, 1.5f}));

// What stands in the walker's way at the origin.
struct Stander {
  const char* name;
  bool withAgent;
  // Read only when there is an agent, so its value means nothing in the case without one.
  bool agentEnabled;
  bool obstacleOn;
  bool avoided;  // whether the walker must keep clear of it
};
void PrintTo(const Stander& c, std::ostream* os) { *os << c.name; }

struct StandingInTheWay : CrowdFixture, ::testing::WithParamInterface<Stander> {};

// The walker's straight line from x = -6 to x = 6 runs right over the stander, so any clearance
// found must come from avoidance.
TEST_P(StandingInTheWay, isWalkedAroundOnlyWhileItsObstacleIsOn) {
  const Stander& c = GetParam();
  GameObject& stander = world.createObject("Stander");
  if (c.withAgent) {
    auto& agent = stander.addComponent<NavMeshAgent>();
    agent.setEnabled(c.agentEnabled);
  }
  auto& obstacle = stander.addComponent<NavMeshObstacle>();
  obstacle.radius = 0.5f;
  obstacle.setEnabled(c.obstacleOn);

  NavMeshAgent& walker = agent("Walker", {-6, 0, 0});
  ASSERT_TRUE(walker.setDestination({6, 0, 0}));
  float closest = 1e9f;
  float standerMoved = 0;
  const double took = runUntil(
      [&] { return !walker.hasPath(); }, 10.0,
      [&] {
        closest = std::min(closest, flatDistance(walker.gameObject().position(), stander.position()));
        // Keeps the largest shift over the whole run, so a stander pushed aside that came back
        // later would still be noticed.
        standerMoved = std::max(standerMoved, flatDistance(stander.position(), {0, 0, 0}));
      });
  EXPECT_GT(took, 0);
  if (c.avoided) {
    // With a walker radius of 0.35 and an obstacle radius of 0.5 the limit is 0.8075, a twentieth
    // less than exact contact.
    EXPECT_GT(closest, (walker.radius + obstacle.radius) * 0.95f);
    EXPECT_LT(standerMoved, 1e-4f) << "a switched-on obstacle is never pushed";
  } else {
    // The distance is sampled once a frame, so the bound leaves room for the walker passing the
    // origin between two samples.
    EXPECT_LT(closest, 0.2f) << "nothing to avoid: the walker goes straight through";
  }
}

// Avoidance is expected exactly where the obstacle is on; whether an agent is present or enabled
// makes no difference to it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandingInTheWay,
    ::testing::Values(Stander{"a standing agent with its obstacle on", true, true, true, true},
                      Stander{"a switched-off agent with its obstacle on", true, false, true, true},
                      Stander{"an obstacle without an agent", false, false, true, true},
                      Stander{"a switched-off agent with its obstacle off", true, false, false, false}));

TEST_F(CrowdFixture, anAgentHeldByItsObstacleWaitsAndWalksOnWhenTheObstacleGoesOff) {
  NavMeshAgent& worker = agent("Worker", {0, 0, 0});
  // Nothing switches this obstacle on, so the test relies on a new one starting out enabled.
  auto& obstacle = worker.gameObject().addComponent<NavMeshObstacle>();
  const glm::vec3 standing = worker.gameObject().position();
  // Run(): the agent on first, then the obstacle off; here the destination comes while it is held.
  ASSERT_TRUE(worker.setDestination({5, 0, 0}));
  // Being held does not refuse the destination: the path is accepted and kept until the agent may
  // walk.
  EXPECT_TRUE(worker.hasPath());
  run(1.0);
  // Compared exactly, because a held agent must not creep even by a rounding error.
  EXPECT_EQ(worker.gameObject().position(), standing);
  EXPECT_EQ(worker.velocity(), glm::vec3(0));
  obstacle.setEnabled(false);
  EXPECT_GT(runUntil([&] { return !worker.hasPath(); }, 4.0), 0);
  EXPECT_LT(flatDistance(worker.gameObject().position(), {5, 0, 0}), 0.15f);
  // Idle(): switching it on again stops it where it stands.
  ASSERT_TRUE(worker.setDestination({-5, 0, 0}));
  // Gets the worker under way, so the obstacle is switched on in the middle of a walk and not
  // before it.
  run(0.5);
  obstacle.setEnabled(true);
  // Taken before the next step, so even one more frame of movement after the switch would fail the
  // comparison.
  const glm::vec3 at = worker.gameObject().position();
  run(1.0);
  EXPECT_EQ(worker.gameObject().position(), at);
}

TEST_F(CrowdFixture, aCustomerStoppingAtItsSpotBlocksTheOthersUntilItLeaves) {
  // The customers' own sequence: stop, agent off, obstacle on; later obstacle off, agent on, go.
  NavMeshAgent& customer = agent("Customer", {-6, 0, 0});
  auto& obstacle = customer.gameObject().addComponent<NavMeshObstacle>();
  // A new obstacle is on and would hold its own agent in place, so it has to go off before the
  // walk.
  obstacle.setEnabled(false);
  ASSERT_TRUE(customer.setDestination({0, 0, 0}));
  ASSERT_GT(runUntil([&] { return !customer.hasPath(); }, 4.0), 0);
  customer.stop();
  customer.setEnabled(false);
  obstacle.setEnabled(true);
  // The spot is where the customer really stopped, which may differ a little from its goal, so
  // later distances are measured from here.
  const glm::vec3 spot = customer.gameObject().position();

  // From z = 0.1 to z = 0 this line passes only about 0.05 m from the origin, so without avoidance
  // the walker would run over the customer.
  NavMeshAgent& other = agent("Other", {-6, 0, 0.1f});
  ASSERT_TRUE(other.setDestination({6, 0, 0}));
  float closest = 1e9f;
  ASSERT_GT(runUntil([&] { return !other.hasPath(); }, 8.0,
                     [&] { closest = std::min(closest, flatDistance(other.gameObject().position(), spot)); }),
            0);
  EXPECT_GT(closest, (other.radius + obstacle.radius) * 0.95f);
  EXPECT_EQ(customer.gameObject().position(), spot);

  // The reverse of the stopping sequence: the obstacle goes off first, since it would hold the
  // agent, and resume() then undoes the earlier stop().
  obstacle.setEnabled(false);
  customer.setEnabled(true);
  ASSERT_TRUE(customer.setDestination({0, 0, 8}));
  customer.resume();
  EXPECT_GT(runUntil([&] { return !customer.hasPath(); }, 4.0), 0);
}

// All four walkers are sent to the very point the post occupies, so they keep pressing from
// different sides for the whole run.
TEST_F(CrowdFixture, walkersPressingIntoAnObstacleStopAtItsEdgeAndNeverShoveIt) {
  GameObject& post = world.createObject("Post");
  post.addComponent<NavMeshObstacle>().radius = 0.5f;
  std::vector<NavMeshAgent*> walkers;
  const glm::vec3 starts[] = {{-4, 0, 0}, {4, 0, 0.2f}, {0.3f, 0, -4}, {-3, 0, 3}};
  for (const glm::vec3& s : starts) {
    walkers.push_back(&agent("Walker", s));
    ASSERT_TRUE(walkers.back()->setDestination({0, 0, 0}));
  }
  float closest = 1e9f;
  // Runs for a fixed time, because the paths are expected never to end.
  run(4.0, [&] {
    for (auto* w : walkers) closest = std::min(closest, flatDistance(w->gameObject().position(), {0, 0, 0}));
  });
  // The walker radius is written out as 0.35 here and not read from the agents, so a different
  // default radius must be changed here too. The closest approach has to fall between 0.8075 and
  // 1.105.
  EXPECT_GT(closest, (0.35f + 0.5f) * 0.95f);
  EXPECT_LT(closest, (0.35f + 0.5f) * 1.3f) << "they did come up to it";
  for (auto* w : walkers) EXPECT_TRUE(w->hasPath()) << "a spot taken by an obstacle is never reached";
}

TEST_F(CrowdFixture, destroyedAgentsAndObstaclesLeaveTheCrowd) {
  GameObject& post = world.createObject("Post");
  post.addComponent<NavMeshObstacle>();
  NavMeshAgent& doomed = agent("Doomed", {0, 0, 3});
  ASSERT_TRUE(doomed.setDestination({0, 0, -3}));
  // Lets both take part in the crowd for a few frames, so their removal is tested and not merely
  // their absence.
  run(0.2);
  world.destroy(post);
  world.destroy(doomed.gameObject());
  // From here on neither destroyed object may be touched through its old reference.
  world.step(kFrame);
  // Nothing is left standing at the origin, and the crowd goes on without them.
  NavMeshAgent& walker = agent("Walker", {-6, 0, 0});
  ASSERT_TRUE(walker.setDestination({6, 0, 0}));
  float closest = 1e9f;
  ASSERT_GT(runUntil([&] { return !walker.hasPath(); }, 6.0,
                     [&] {
                       closest = std::min(closest, flatDistance(walker.gameObject().position(), {0, 0, 0}));
                     }),
            0);
  EXPECT_LT(closest, 0.2f);
}

TEST_F(CrowdFixture, anObstacleFollowsItsObjectWhenMoved) {
  GameObject& post = world.createObject("Post");
  post.setPosition({0, 0, 5});
  post.addComponent<NavMeshObstacle>().radius = 0.6f;
  // Gives the obstacle a frame at its first place, 5 m aside, so it can only block the way if it
  // follows the object afterwards.
  world.step(kFrame);
  post.setPosition({0, 0, 0});  // now in the way
  NavMeshAgent& walker = agent("Walker", {-6, 0, 0});
  ASSERT_TRUE(walker.setDestination({6, 0, 0}));
  float closest = 1e9f;
  ASSERT_GT(runUntil([&] { return !walker.hasPath(); }, 10.0,
                     [&] {
                       closest =
                           std::min(closest, flatDistance(walker.gameObject().position(), post.position()));
                     }),
            0);
  EXPECT_GT(closest, (walker.radius + 0.6f) * 0.95f);
}

}  // namespace
}  // namespace tw::testing
