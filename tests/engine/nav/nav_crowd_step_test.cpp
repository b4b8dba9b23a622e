// What the crowd's step may skip must not change a single walk: pinned members that sit a step
// out leave every position and velocity the same bit for bit, and the dense crowd's budget leaves
// a crowd below its size untouched. Above it, a throng still gets where it is going.
#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh.h"
#include "nav_fixture.h"

namespace tw::testing {
namespace {

// Checks the crowd's shortcuts by running two NavCrowd objects side by side on one mesh, with the
// same members and targets but different settings, and comparing them bit for bit as they step.
// The sitting-out tests demand equal walks and also read how many members sat out, so that a match
// cannot come from the shortcut never being used. The dense tests expect equal walks below the
// threshold and different ones from it on. The last tests go through NavService and agents
// instead, and ask that walkers arrive under the budget and keep their speed while the crowd
// grows.
std::unique_ptr<NavMesh> floorMesh() {
  NavBox floor;
  // The box is 0.1 thick and centred at -0.05, which puts the walking surface at y = 0.
  floor.toWorld = glm::translate(glm::mat4(1.0f), glm::vec3(0, -0.05f, 0));
  floor.size = {20, 0.1f, 20};
  NavBox crate;
  crate.toWorld = glm::translate(glm::mat4(1.0f), glm::vec3(5, 0.5f, 5));
  crate.size = {2, 1, 2};
  return NavMesh::build({floor}, {crate}, NavBuildSettings{});
}

struct Walk {
  glm::vec3 from, to;
};

struct StandersCase {
  const char* name;
  std::vector<glm::vec3> standers;
  std::vector<Walk> walks;
  // Both flags are compared for equality, so false demands that it never happened in any step.
  bool someSitOut;   // some standers must have sat out a step
  bool someStandIn;  // and some must have taken part (a walker or a pushed stander came near)
};
void PrintTo(const StandersCase& c, std::ostream* os) { *os << c.name; }

// Two crowds given the same members and walks, one of them never letting anyone sit out.
struct TwinCrowds {
  // Must stay above the crowds: members are initialised in this order and destroyed in reverse, so
  // the mesh is there before the crowds that are built on it and outlives them.
  std::unique_ptr<NavMesh> mesh = floorMesh();
  NavCrowd skipping{*mesh, 32};
  NavCrowd full{*mesh, 32};
  std::vector<int> slots;

  TwinCrowds() { full.allowSittingOut(false); }

  // Puts the same member at the same snapped point in both crowds. The function returns void
  // because the ASSERT macros need that.
  void add(glm::vec3 at, const CrowdMember& member, bool pinned) {
    const auto p = mesh->nearest(at, {1, 2, 1});
    ASSERT_TRUE(p);
    const int a = skipping.add(*p, member, pinned);
    // Both crowds must hand out the same slot, since slots keeps one number for the two of them.
    ASSERT_EQ(a, full.add(*p, member, pinned));
    slots.push_back(a);
  }
  void target(int slot, glm::vec3 to) {
    const auto p = mesh->nearest(to, {1, 2, 1});
    ASSERT_TRUE(p);
    ASSERT_TRUE(skipping.requestTarget(slot, *p));
    ASSERT_TRUE(full.requestTarget(slot, *p));
  }
  // Compares position and velocity as raw bytes, so a difference in the last bit counts, and so
  // does 0 against -0.
  bool same() const {
    for (int s : slots) {
      const glm::vec3 a[2] = {skipping.position(s), skipping.velocity(s)};
      const glm::vec3 b[2] = {full.position(s), full.velocity(s)};
      if (std::memcmp(a, b, sizeof a) != 0) return false;
    }
    return true;
  }
};

struct SittingOut : ::testing::TestWithParam<StandersCase> {};

TEST_P(SittingOut, leavesEveryWalkTheSameBitForBit) {
  const StandersCase& c = GetParam();
  TwinCrowds crowds;
  CrowdMember stander;
  stander.radius = 0.5f;
  // Standers go in first and pinned; walkers follow with the default member settings.
  for (glm::vec3 at : c.standers) crowds.add(at, stander, true);
  for (const Walk& w : c.walks) {
    crowds.add(w.from, CrowdMember{}, false);
    // The slot added last is the walker from the line above.
    crowds.target(crowds.slots.back(), w.to);
  }
  bool satOut = false, stoodIn = false;
  for (int step = 0; step < 600; ++step) {
    crowds.skipping.update(static_cast<float>(kFrame));
    crowds.full.update(static_cast<float>(kFrame));
    // Checked after each step, so a failure names the first step at which the crowds part.
    ASSERT_TRUE(crowds.same()) << "step " << step;
    satOut |= crowds.skipping.satOut() > 0;
    // Fewer sitting out than there are standers means that at least one took part. With two
    // standers, a count of 2 sets satOut alone, and a count of 1 sets both flags.
    stoodIn |= crowds.skipping.satOut() < static_cast<int>(c.standers.size());
    EXPECT_EQ(crowds.full.satOut(), 0);
  }
  EXPECT_EQ(satOut, c.someSitOut);
  EXPECT_EQ(stoodIn, c.someStandIn);
}

// The first case puts one stander just 2 m from the walk's end and still wants both to sit out
// throughout. In the chain, centres are 0.9 apart with radii of 0.5, so neighbours overlap by 0.1;
// the fifth stander, at (-6, -6), is far from the walks and gives that case someone who can sit
// out.
INSTANTIATE_TEST_SUITE_P(
    Cases, SittingOut,
    ::testing::Values(StandersCase{"standers far from every walk",
                                   {{-8, 0, 8}, {8, 0, -8}},
                                   {{{-8, 0, -6}, {8, 0, -6}}},
                                   true,
                                   false},
                      StandersCase{"walkers brushing past a row of standers",
                                   {{-3, 0, 0.6f}, {-1, 0, 0.6f}, {1, 0, 0.6f}, {3, 0, 0.6f}},
                                   {{{-8, 0, 0}, {8, 0, 0}}, {{8, 0, -0.3f}, {-8, 0, -0.3f}}},
                                   true,
                                   true},
                      // Overlapping standers push each other, and the pushed one can reach the next.
                      StandersCase{
                          "walkers pressing into a chain of touching standers",
                          {{0, 0, 0}, {0.9f, 0, 0}, {1.8f, 0, 0}, {2.7f, 0, 0}, {-6, 0, -6}},
                          {{{0, 0, -6}, {0, 0, 0}}, {{-5, 0, 0}, {2.7f, 0, 0}}, {{0, 0, 6}, {0.9f, 0, 0}}},
                          true,
                          true},
                      StandersCase{"a walker arriving beside a stander in a corner",
                                   {{8.5f, 0, 8.5f}, {8.5f, 0, 6.0f}},
                                   {{{-8, 0, 8.5f}, {7.6f, 0, 8.5f}}},
                                   true,
                                   true}));

TEST(SittingOut, isSkippedWhenEveryStanderIsTouchedOrNoneIsThere) {
  TwinCrowds crowds;
  crowds.add({0, 0, 0}, CrowdMember{}, false);
  crowds.target(crowds.slots.back(), {6, 0, 0});
  crowds.skipping.update(static_cast<float>(kFrame));
  // With no pinned member in the crowd there is nobody to sit out, so the count stays zero.
  EXPECT_EQ(crowds.skipping.satOut(), 0);
  // A stander under the walker's feet: it is pushed, so it must take part.
  CrowdMember stander;
  stander.radius = 0.5f;
  crowds.add({0.2f, 0, 0}, stander, true);
  crowds.full.update(static_cast<float>(kFrame));
  crowds.skipping.update(static_cast<float>(kFrame));
  EXPECT_EQ(crowds.skipping.satOut(), 0);
}

// A throng crossing the floor: walkers from two opposite sides to the far side, through each other.
std::vector<Walk> throng(int count) {
  std::vector<Walk> walks;
  for (int i = 0; i < count; ++i) {
    // Walkers 2k and 2k + 1 share a lane from opposite sides. For count 20, i = 5 gives lane -4 +
    // 8 * 2 / 10 = -2.4 and side 1, so it goes from (8, -2.4) to (-8, 1.2). The count must be at
    // least 2, or the division is 0 / 0.
    const float lane = -4.0f + 8.0f * static_cast<float>(i / 2) / static_cast<float>(count / 2);
    const float side = i % 2 ? 1.0f : -1.0f;
    // The target lane is mirrored and halved, which makes the walks cross and draws them closer
    // together towards the end.
    walks.push_back({{side * 8, 0, lane}, {-side * 8, 0, -lane * 0.5f}});
  }
  return walks;
}

struct DenseCase {
  const char* name;
  int walkers;
  int denseFrom;
  // Whether the budget must set in; the same flag also decides whether the walks must differ from
  // the plain crowd's.
  bool budgeted;
};
void PrintTo(const DenseCase& c, std::ostream* os) { *os << c.name; }

struct DenseCrowd : ::testing::TestWithParam<DenseCase> {};

TEST_P(DenseCrowd, budgetsOnlyFromItsSizeOnAndOtherwiseSteersAsWithoutIt) {
  const DenseCase& c = GetParam();
  std::unique_ptr<NavMesh> mesh = floorMesh();
  NavCrowdQuality q;
  q.denseCrowdFrom = c.denseFrom;
  NavCrowdQuality never;
  // The largest size allowed, far above the 24 walkers used here, so this crowd stays without a
  // budget and serves as the reference.
  never.denseCrowdFrom = NavCrowdSettings::kMaxDenseCrowdFrom;
  // Both start with room for 32 and get 24 walkers at most, so neither has to grow during the
  // comparison.
  NavCrowd crowd(*mesh, 32, q), plain(*mesh, 32, never);
  std::vector<int> slots;
  for (const Walk& w : throng(c.walkers)) {
    const auto from = mesh->nearest(w.from, {1, 2, 1});
    const auto to = mesh->nearest(w.to, {1, 2, 1});
    ASSERT_TRUE(from && to);
    slots.push_back(crowd.add(*from, CrowdMember{}, false));
    // Equal slots let one list address the same walker in both crowds.
    ASSERT_EQ(slots.back(), plain.add(*from, CrowdMember{}, false));
    crowd.requestTarget(slots.back(), *to);
    plain.requestTarget(slots.back(), *to);
  }
  bool budgeted = false, same = true;
  for (int step = 0; step < 300; ++step) {
    crowd.update(static_cast<float>(kFrame));
    plain.update(static_cast<float>(kFrame));
    budgeted |= crowd.budgeted() > 0;
    for (int s : slots) {
      const glm::vec3 a = crowd.position(s), b = plain.position(s);
      // Once a step differs, same stays false, even if the walkers later end at the same spots.
      same &= std::memcmp(&a, &b, sizeof a) == 0;
    }
  }
  EXPECT_EQ(budgeted, c.budgeted);
  // Above the threshold the walks have to differ; if they matched, the budget would have had no
  // effect and the equal case would prove little.
  EXPECT_EQ(same, !c.budgeted);
}

// The first two cases pin the boundary: 20 walkers stay below a threshold of 21, but a threshold
// of 20 already counts them as dense.
INSTANTIATE_TEST_SUITE_P(Cases, DenseCrowd,
                         ::testing::Values(DenseCase{"one walker short of the dense size", 20, 21, false},
                                           DenseCase{"at the dense size", 20, 20, true},
                                           DenseCase{"well above it", 24, 8, true}));

struct ThrongFixture : NavFixture {
  void SetUp() override {
    floor({0, 0, 0}, {24, 24});
    ASSERT_TRUE(nav.rebuild());
  }
};

TEST_F(ThrongFixture, aDenseThrongStillReachesItsDestinations) {
  NavCrowdQuality dense;
  dense.denseCrowdFrom = 8;
  nav.setCrowdQuality(dense);
  std::vector<NavMeshAgent*> walkers;
  const std::vector<Walk> walks = throng(24);
  for (const Walk& w : walks) walkers.push_back(&agent("Walker", w.from));
  world.step(kFrame);
  // Walkers were added in the order of walks, so the same index gives a walker its own target.
  for (std::size_t i = 0; i < walkers.size(); ++i) ASSERT_TRUE(walkers[i]->setDestination(walks[i].to));
  const double took = runUntil(
      [&] {
        for (const NavMeshAgent* a : walkers)
          if (a->hasPath()) return false;
        return true;
      },
      40.0);
  EXPECT_GT(took, 0) << "some walkers never arrived";
}

TEST_F(ThrongFixture, aCrowdThatGrowsKeepsEveryWalkerGoingAtItsSpeedAlongItsPath) {
  // 32 members fill the crowd's first capacity; the next one makes it grow.
  std::vector<NavMeshAgent*> walkers;
  // Thirty parallel lanes, 0.6 m apart, from z = -9 to 8.4. With the two obstacles below that
  // makes exactly 32 members.
  for (int i = 0; i < 30; ++i) {
    const float z = -9.0f + 0.6f * static_cast<float>(i);
    walkers.push_back(&agent("Walker", {-10, 0, z}));
  }
  GameObject& standing = world.createObject("Standing");
  standing.setPosition({10, 0, 10});
  standing.addComponent<NavMeshObstacle>();
  GameObject& other = world.createObject("Standing");
  other.setPosition({10, 0, -10});
  other.addComponent<NavMeshObstacle>();
  world.step(kFrame);
  for (NavMeshAgent* a : walkers) {
    const glm::vec3 p = a->gameObject().position();
    // Straight ahead at the walker's own z, so the lanes stay parallel.
    ASSERT_TRUE(a->setDestination({10, 0, p.z}));
  }
  run(1.0);
  std::vector<float> before;
  // The speeds just before the crowd grows, as a measure for each walker afterwards.
  for (const NavMeshAgent* a : walkers) before.push_back(glm::length(a->velocity()));
  const float left = walkers[0]->remainingDistance();
  // Member 33. It gets no destination and is not in walkers, so the final wait does not depend on
  // it.
  agent("Latecomer", {0, 0, 11});
  world.step(kFrame);
  for (std::size_t i = 0; i < walkers.size(); ++i) {
    // Read one frame after the growth. A walker whose velocity was lost would have to speed up
    // from rest and fall below 90 percent of its earlier speed.
    EXPECT_GT(glm::length(walkers[i]->velocity()), 0.9f * before[i]) << "walker " << i;
    EXPECT_TRUE(walkers[i]->hasPath());
  }
  EXPECT_LT(walkers[0]->remainingDistance(), left);
  // The obstacle is a crowd member as well, so growing must not shift it either.
  EXPECT_NEAR(flatDistance(standing.position(), {10, 0, 10}), 0, 1e-4f);
  const double took = runUntil(
      [&] {
        for (const NavMeshAgent* a : walkers)
          if (a->hasPath()) return false;
        return true;
      },
      20.0);
  EXPECT_GT(took, 0);
}

}  // namespace
}  // namespace tw::testing
