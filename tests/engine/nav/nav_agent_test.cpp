// Agents walking the mesh: arrival by distance, stop and resume, enabling, scaled time, teleports,
// runtime field changes and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "nav_fixture.h"

namespace tw::testing {
namespace {

// Walks NavMeshAgent components through simulated time and checks where they stand, how fast they
// move and when they lose their path. Most tests share a 20 by 20 floor whose wall blocks the
// straight line from start to goal, with the mesh built before the test body runs. A test sets a
// destination, steps the world with run or runUntil, then reads the state back from the agent and
// its object; a lost path serves as the sign of arrival. Other scenes are built on the plain
// NavFixture, and the determinism test creates two separate worlds to compare.
const glm::vec3 kWallCentre{0, 0, 0};
const glm::vec3 kWallSize{1.0f, 1.5f, 8.0f};
const glm::vec3 kStart{-5, 0, 0};
const glm::vec3 kGoal{5, 0, 0};

struct AgentFixture : NavFixture {
  void SetUp() override {
    floor({0, 0, 0}, {20, 20});
    blocker(kWallCentre, kWallSize);
    ASSERT_TRUE(nav.rebuild());
  }
  // Initialised with the fixture, so the agent exists before SetUp lays the floor and builds the
  // mesh.
  NavMeshAgent& walker = agent("Walker", kStart);
  bool arrived() const { return !walker.hasPath(); }
};

TEST_F(AgentFixture, anAgentWalksAroundTheBlockerAndArrivesByDistance) {
  ASSERT_TRUE(walker.setDestination(kGoal));
  EXPECT_TRUE(walker.hasPath());
  // Measured along the walk around the wall, not straight through it.
  float pathLength = 0;
  const auto corners = nav.findPath(kStart, kGoal);
  for (std::size_t i = 1; i < corners.size(); ++i) pathLength += glm::distance(corners[i - 1], corners[i]);
  EXPECT_NEAR(walker.remainingDistance(), pathLength, 0.3f);
  // The straight line is 10 m. Round a wall end at z = 4 the way is at least 6.02 + 1 + 6.02,
  // about 13 m, so 12 rules out a path through the wall.
  EXPECT_GT(walker.remainingDistance(), 12.0f);

  GameObject& o = walker.gameObject();
  bool enteredWall = false;
  float fastestTurn = 0;         // degrees per second
  float lastStraightFacing = 0;  // degrees between facing and velocity on the last leg
  glm::vec3 lastForward = o.forward();
  const double took = runUntil(
      [&] { return arrived(); }, 8.0,
      [&] {
        // Latched over all frames: a look at the final position alone would miss a walker that cut
        // through the wall and came out again.
        enteredWall |= insideFootprint(o.position(), kWallCentre, kWallSize, 0.15f);
        const glm::vec3 f = o.forward();
        // The angle turned in one frame, divided by the frame time. Rounding can lift the dot
        // product of two unit vectors just above 1, where acos gives NaN, hence the min.
        fastestTurn = std::max(
            fastestTurn, glm::degrees(std::acos(std::min(1.0f, glm::dot(f, lastForward)))) / float(kFrame));
        lastForward = f;
        const glm::vec3 v = walker.velocity();
        // Past x = 2.5 the wall, which ends at x = 0.5, lies behind. The speed condition leaves
        // out the final braking and keeps normalize away from a zero vector. Later frames
        // overwrite earlier ones, so the last fast frame is what gets checked.
        if (o.position().x > 2.5f && glm::length(v) > 1.0f)
          lastStraightFacing =
              glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(v), f), -1.0f, 1.0f)));
      });
  ASSERT_GT(took, 0) << "still " << walker.remainingDistance() << " m to go";
  // Path length over speed is the time at constant full speed; the extra 1.5 s has to cover
  // speeding up, corners and braking.
  EXPECT_LT(took, pathLength / walker.speed + 1.5);
  EXPECT_FALSE(enteredWall);
  EXPECT_LE(flatDistance(o.position(), kGoal), NavMeshAgent::kArrivalTolerance + 0.02f);
  EXPECT_NEAR(o.position().y, 0.0f, 0.01f);
  EXPECT_LT(lastStraightFacing, 5.0f) << "the agent should face where it walks";
  EXPECT_LE(fastestTurn, walker.angularSpeed + 1.0f);
  EXPECT_GT(fastestTurn, walker.angularSpeed * 0.5f) << "it did turn at the corners";
  // Arrived agents come to rest.
  run(1.0);
  EXPECT_LT(glm::length(walker.velocity()), 0.01f);
  EXPECT_LE(flatDistance(o.position(), kGoal), NavMeshAgent::kArrivalTolerance + 0.05f);
  // The agent reports the goal as snapped to the mesh, so the exact comparison is with the sampled
  // point and not with kGoal.
  EXPECT_EQ(walker.destination(), nav.samplePosition(kGoal, 0.5f).value());
}

TEST_F(AgentFixture, aStoppedAgentHaltsAtOnceKeepsItsPathAndGoesOnWhenResumed) {
  ASSERT_TRUE(walker.setDestination(kGoal));
  run(1.0);
  walker.stop();
  EXPECT_TRUE(walker.isStopped());
  // No frame is stepped between stop and this line, so stop itself must clear the velocity.
  EXPECT_EQ(walker.velocity(), glm::vec3(0));
  const glm::vec3 at = walker.gameObject().position();
  const float left = walker.remainingDistance();
  run(2.0);
  EXPECT_LT(glm::distance(walker.gameObject().position(), at), 1e-4f);
  EXPECT_TRUE(walker.hasPath());
  EXPECT_NEAR(walker.remainingDistance(), left, 0.2f);
  // A new destination while stopped is planned but not walked.
  ASSERT_TRUE(walker.setDestination(kGoal + glm::vec3(0, 0, 2)));
  run(0.5);
  EXPECT_LT(glm::distance(walker.gameObject().position(), at), 1e-4f);
  walker.resume();
  EXPECT_FALSE(walker.isStopped());
  EXPECT_GT(runUntil([&] { return arrived(); }, 8.0), 0);
  // The goal is now the one set while stopped, 2 m to the side of kGoal, so resuming the old path
  // would fail here.
  EXPECT_LE(flatDistance(walker.gameObject().position(), kGoal + glm::vec3(0, 0, 2)), 0.15f);
}

// One way of switching an agent off and on again; the same test body runs for each.
struct SwitchOff {
  const char* name;
  std::function<void(NavMeshAgent&, bool on)> set;
};
// GoogleTest finds this by overload and prints the name for the parameter instead of its raw
// bytes.
void PrintTo(const SwitchOff& c, std::ostream* os) { *os << c.name; }

// AgentFixture already brings in the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in a second one.
struct DisabledAgent : AgentFixture, ::testing::WithParamInterface<SwitchOff> {};

TEST_P(DisabledAgent, doesNotMoveForgetsItsPathAndRejoinsWhereItStands) {
  ASSERT_TRUE(walker.setDestination(kGoal));
  run(0.5);
  GetParam().set(walker, false);
  const glm::vec3 at = walker.gameObject().position();
  run(2.0);
  EXPECT_EQ(walker.gameObject().position(), at);
  EXPECT_FALSE(walker.hasPath());
  EXPECT_EQ(walker.velocity(), glm::vec3(0));
  // A switched-off agent must refuse a destination, not store it for later: the check after
  // switching on expects it to stay put.
  EXPECT_FALSE(walker.setDestination(kGoal));
  GetParam().set(walker, true);
  run(0.5);
  EXPECT_LT(glm::distance(walker.gameObject().position(), at), 1e-3f) << "no old destination to walk to";
  ASSERT_TRUE(walker.setDestination(kGoal));
  EXPECT_GT(runUntil([&] { return arrived(); }, 8.0), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DisabledAgent,
                         ::testing::Values(SwitchOff{"the component disabled",
                                                     [](NavMeshAgent& a, bool on) { a.setEnabled(on); }},
                                           SwitchOff{"its object deactivated", [](NavMeshAgent& a, bool on) {
                                                       a.gameObject().setActive(on);
                                                     }}));

TEST_F(AgentFixture, timeScaleZeroFreezesAgentsAndScaledTimeDrivesThem) {
  ASSERT_TRUE(walker.setDestination(kGoal));
  run(0.5);
  world.setTimeScale(0);
  const glm::vec3 at = walker.gameObject().position();
  const glm::quat facing = walker.gameObject().rotation();
  run(2.0);
  // Compared exactly, since at scale zero not even rounding may creep into position or rotation.
  EXPECT_EQ(walker.gameObject().position(), at);
  EXPECT_EQ(walker.gameObject().rotation(), facing);
  // The rest of the walk follows scaled time: twice the scale, twice the way in the same real time.
  world.setTimeScale(1);
  // The row z = -9 is clear of the wall, which ends at z = -4, so the 16 m walk is straight and x
  // alone measures it.
  ASSERT_TRUE(walker.warp({-8, 0, -9}));
  ASSERT_TRUE(walker.setDestination({8, 0, -9}));
  run(1.0);  // up to full speed
  float x = walker.gameObject().position().x;
  run(0.5);
  const float atScaleOne = walker.gameObject().position().x - x;
  world.setTimeScale(2);
  x = walker.gameObject().position().x;
  // Half a real second at scale two is one second of game time. At a speed of 3, for example, the
  // walker covers 1.5 m in the first sample and 3 m in this one.
  run(0.5);
  const float atScaleTwo = walker.gameObject().position().x - x;
  EXPECT_NEAR(atScaleOne, 0.5f * walker.speed, 0.05f);
  EXPECT_NEAR(atScaleTwo, 2 * atScaleOne, 0.05f);
}

TEST_F(AgentFixture, stoppingDistanceEndsTheWalkThatFarFromTheDestination) {
  for (float stopAt : {0.0f, 1.0f, 2.5f}) {
    SCOPED_TRACE(stopAt);
    // Each round starts again from the same point, on a row beyond the wall's end at z = 4, so the
    // way is a straight 10 m.
    ASSERT_TRUE(walker.warp({-5, 0, 6}));
    walker.stoppingDistance = stopAt;
    ASSERT_TRUE(walker.setDestination({5, 0, 6}));
    ASSERT_GT(runUntil([&] { return arrived(); }, 8.0), 0);
    run(1.0);  // coming to rest
    const float left = flatDistance(walker.gameObject().position(), {5, 0, 6});
    EXPECT_LE(left, stopAt + NavMeshAgent::kArrivalTolerance + 0.05f);
    // Stopping too early is a failure too: for 2.5 the walker must rest at least 2.2 m away. For 0
    // the bound is negative and asks nothing.
    EXPECT_GE(left, stopAt - 0.3f);
  }
}

TEST_F(AgentFixture, aDestinationInsideABlockerLeadsToTheNearestWalkablePoint) {
  // The left face is at x = -0.5, so this point is 0.3 m from it and 0.7 m from the right one.
  ASSERT_TRUE(walker.setDestination({-0.2f, 0, 0}));  // nearer the wall's left face
  const glm::vec3 d = walker.destination();
  EXPECT_FALSE(insideFootprint(d, kWallCentre, kWallSize, 0.3f));
  // The point found must keep a gap to the wall, 0.3 to 0.8 m from its left face, and not lie on
  // the face itself.
  EXPECT_LT(d.x, -0.8f);
  EXPECT_GT(d.x, -1.3f);
  EXPECT_LT(std::abs(d.z), 0.3f);
  ASSERT_GT(runUntil([&] { return arrived(); }, 8.0), 0);
  EXPECT_LT(flatDistance(walker.gameObject().position(), d), 0.15f);
  // Nothing walkable anywhere near: refused, and the agent keeps what it had.
  const glm::vec3 had = walker.destination();
  EXPECT_FALSE(walker.setDestination({60, 0, 0}));
  EXPECT_EQ(walker.destination(), had);
  EXPECT_FALSE(walker.hasPath());
}

TEST_F(AgentFixture, anObjectMovedByGameCodeOrWarpedWalksOnFromThere) {
  ASSERT_TRUE(walker.setDestination(kGoal));
  run(0.5);
  walker.gameObject().setPosition({6, 0, -6});
  // One step lets the agent take up the new position. It may already walk on within that frame,
  // hence the 0.2 m allowed.
  world.step(kFrame);
  EXPECT_LT(flatDistance(walker.gameObject().position(), {6, 0, -6}), 0.2f);
  EXPECT_GT(runUntil([&] { return arrived(); }, 5.0), 0);

  // The target is 50 m off the floor. A refused warp must leave the agent at the goal it has just
  // reached.
  EXPECT_FALSE(walker.warp({60, 0, 0}));
  EXPECT_LT(flatDistance(walker.gameObject().position(), kGoal), 0.2f);
  // Warping snaps the height to the mesh: 0.4 above the floor ends near 0, while x stays as asked.
  ASSERT_TRUE(walker.warp({-6, 0.4f, 6}));
  EXPECT_NEAR(walker.gameObject().position().x, -6.0f, 1e-4f);
  EXPECT_NEAR(walker.gameObject().position().y, 0.0f, 0.06f);
  ASSERT_TRUE(walker.setDestination({-6, 0, 3}));
  EXPECT_GT(runUntil([&] { return arrived(); }, 3.0), 0);
}

TEST_F(AgentFixture, speedAndAccelerationChangedAtRunTimeTakeEffect) {
  walker.speed = 1.5f;
  ASSERT_TRUE(walker.setDestination(kGoal));
  float fastest = 0;
  run(2.0, [&] { fastest = std::max(fastest, glm::length(walker.velocity())); });
  EXPECT_LE(fastest, 1.5f + 0.01f);
  EXPECT_GT(fastest, 1.4f);
  // Changed in the middle of the walk with no new destination. About 3 m of some 13 are done by
  // now, so the walker is still under way when its speed is read a second later.
  walker.speed = 1.05f;  // the customers' way out
  run(1.0);
  EXPECT_NEAR(glm::length(walker.velocity()), 1.05f, 0.05f);
}

TEST_F(NavFixture, agentsBeyondTheCrowdsFirstSizeAllWalk) {
  floor({0, 0, 0}, {40, 40});
  ASSERT_TRUE(nav.rebuild());
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 80; ++i) {
    // Four rows of twenty: x runs from -15 to 13.5 and z from -12 to 6. Rows are 6 m apart and
    // each walk is 3 m, so nobody walks into the next row.
    const glm::vec3 at{-15.0f + 1.5f * (i % 20), 0, -12.0f + 6.0f * (i / 20)};
    // The pointers are used after all 80 agents exist, so creating more agents must not move the
    // earlier ones.
    agents.push_back(&agent("A" + std::to_string(i), at));
    ASSERT_TRUE(agents.back()->setDestination(at + glm::vec3(0, 0, 3)));
  }
  const double took = runUntil(
      [&] { return std::none_of(agents.begin(), agents.end(), [](auto* a) { return a->hasPath(); }); }, 10.0);
  EXPECT_GT(took, 0);
}

TEST_F(NavFixture, anAgentStartsWalkingOnceAFloorAppearsUnderIt) {
  NavMeshAgent& a = agent("Early", {0, 0, 0});
  EXPECT_FALSE(a.setDestination({3, 0, 0})) << "no mesh yet";
  floor({0, 0, 0}, {10, 10});
  // The test does not call rebuild itself; the destination has to be accepted all the same once
  // the floor is there.
  ASSERT_TRUE(a.setDestination({3, 0, 0}));
  EXPECT_GT(runUntil([&] { return !a.hasPath(); }, 3.0), 0);
  EXPECT_LT(flatDistance(a.gameObject().position(), {3, 0, 0}), 0.15f);
}

// Three agents crossing a room past a wall; every frame's positions, as bits.
std::vector<glm::vec3> crossingTrace() {
  // A fresh world for each call, so that no state carries over from one trace to the next through
  // the world.
  World world;
  NavService& nav = world.ensureService<NavService>();
  GameObject& f = world.createObject("Floor");
  f.setPosition({0, -0.05f, 0});
  f.addComponent<NavSurface>().size = {16, 0.1f, 16};
  GameObject& w = world.createObject("Wall");
  w.setPosition({0, 0.5f, 0});
  w.addComponent<NavBlocker>().size = {0.6f, 1, 5};
  nav.rebuild();
  // The first two agents meet almost head on with the wall between them, and the third starts in
  // line with the wall's length, so detours and avoidance both shape the trace.
  const glm::vec3 starts[] = {{-5, 0, 0.5f}, {5, 0, -0.5f}, {0, 0, -6}};
  const glm::vec3 goals[] = {{5, 0, 0}, {-5, 0, 0}, {0, 0, 6}};
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 3; ++i) {
    GameObject& o = world.createObject("A");
    o.setPosition(starts[i]);
    agents.push_back(&o.addComponent<NavMeshAgent>());
    agents.back()->setDestination(goals[i]);
  }
  std::vector<glm::vec3> trace;
  for (int frame = 0; frame < 300; ++frame) {
    world.step(kFrame);
    // Three samples a frame, 900 in all: sample 301 is agent 1 in frame 100.
    for (auto* a : agents) trace.push_back(a->gameObject().position());
  }
  return trace;
}

TEST(NavDeterminism, theSameSceneAndInputsGiveTheSamePositionsToTheLastBit) {
  const auto first = crossingTrace();
  const auto second = crossingTrace();
  ASSERT_EQ(first.size(), second.size());
  // memcmp is stricter than ==, which would take 0 and -0 as equal.
  for (std::size_t i = 0; i < first.size(); ++i)
    ASSERT_EQ(std::memcmp(&first[i], &second[i], sizeof(glm::vec3)), 0) << "diverged at sample " << i;
  EXPECT_GT(glm::distance(first.front(), first.back()), 1.0f) << "they did walk";
}

}  // namespace
}  // namespace tw::testing
