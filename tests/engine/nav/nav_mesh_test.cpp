// The nav mesh built from floors and blockers, and the queries that keep walkers on it:
// samplePosition, findPath, moveAlongSurface.
#include <gtest/gtest.h>

#include "nav_fixture.h"

namespace tw::testing {
namespace {

constexpr float kRadius = 0.35f;
const glm::vec3 kWallCentre{0, 0, 0};
const glm::vec3 kWallSize{1.0f, 1.5f, 8.0f};

struct MeshFixture : NavFixture {
  void SetUp() override {
    floor({0, 0, 0}, {20, 20});
    blocker(kWallCentre, kWallSize);
    ASSERT_TRUE(nav.rebuild());
  }
};

TEST_F(MeshFixture, aFloorWithABlockerBuildsAMeshAtTheFloorsHeight) {
  EXPECT_GT(nav.polygonCount(), 0);
  const auto p = nav.samplePosition({-6, 0.5f, 3}, 1.0f);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->x, -6, 1e-3);
  EXPECT_NEAR(p->z, 3, 1e-3);
  EXPECT_NEAR(p->y, 0.0f, 0.01f);
}

TEST_F(MeshFixture, theBlockerAndItsTopAreNotWalkable) {
  // Inside the footprint, at floor level and on top of the box: nothing within reach.
  EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 0.5f));
  EXPECT_FALSE(nav.samplePosition({0, kWallSize.y, 0}, 0.4f));
  // A crate wide enough for its top to hold an island if it were walkable.
  blocker({6, 0, 6}, {4, 1.5f, 4});
  EXPECT_FALSE(nav.samplePosition({6, 1.5f, 6}, 0.4f));
  EXPECT_FALSE(nav.samplePosition({6, 0, 6}, 0.4f));
  // With a longer reach the nearest point is beside the wall, a radius away from it.
  const auto beside = nav.samplePosition({0.2f, 0, 1}, 2.0f);
  ASSERT_TRUE(beside);
  EXPECT_FALSE(insideFootprint(*beside, kWallCentre, kWallSize, kRadius * 0.9f)) << beside->x;
  EXPECT_NEAR(beside->y, 0.0f, 0.06f);
}

TEST_F(MeshFixture, aPointBeyondTheReachIsNotSampled) {
  EXPECT_FALSE(nav.samplePosition({-6, 3, 3}, 1.0f));
  EXPECT_TRUE(nav.samplePosition({-6, 3, 3}, 3.5f));
  EXPECT_FALSE(nav.samplePosition({-6, 0, 3}, -1.0f));
}

// Whether the segment a-b passes through the box footprint shrunk by `inset` (sampled finely).
bool crossesFootprint(glm::vec3 a, glm::vec3 b, float inset) {
  for (int i = 0; i <= 200; ++i) {
    const glm::vec3 p = glm::mix(a, b, i / 200.0f);
    if (insideFootprint(p, kWallCentre, kWallSize, -inset)) return true;
  }
  return false;
}

TEST_F(MeshFixture, aPathGoesAroundTheBlockerNotThroughIt) {
  const glm::vec3 from{-5, 0, 0}, to{5, 0, 0};
  const auto corners = nav.findPath(from, to);
  ASSERT_GE(corners.size(), 3u);
  EXPECT_LT(flatDistance(corners.front(), from), 1e-3);
  EXPECT_LT(flatDistance(corners.back(), to), 1e-3);
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) {
    EXPECT_FALSE(crossesFootprint(corners[i - 1], corners[i], 0.05f)) << "segment " << i;
    length += glm::distance(corners[i - 1], corners[i]);
  }
  // Around the end of the wall: at least the two legs to its corner.
  EXPECT_GT(length, 2 * std::sqrt(25.0f + 16.0f) - 0.1f);
}

TEST_F(MeshFixture, noPathIsReportedToAFloorThatIsNotConnected) {
  floor({30, 0, 0}, {4, 4});
  ASSERT_TRUE(nav.rebuild());
  EXPECT_TRUE(nav.samplePosition({30, 0, 0}, 0.5f));
  EXPECT_TRUE(nav.findPath({-5, 0, 0}, {30, 0, 0}).empty());
  EXPECT_FALSE(nav.findPath({29, 0, 0}, {31, 0, 1}).empty());
  // An end far from any floor.
  EXPECT_TRUE(nav.findPath({-5, 0, 0}, {100, 0, 100}).empty());
}

TEST_F(MeshFixture, aRebuiltMeshAnswersAnEndAskedAboutBefore) {
  // Asked before and after the rebuild, so that an answer kept from the old mesh would show.
  const glm::vec3 from{-5, 0, 0};
  const glm::vec3 boxed{6, 0, -6};
  const glm::vec3 offTheFloor{16, 0, 0};
  ASSERT_FALSE(nav.findPath(from, boxed).empty());
  EXPECT_LT(flatDistance(nav.findPath(from, boxed).back(), boxed), 1e-3);
  EXPECT_TRUE(nav.findPath(from, offTheFloor).empty());

  blocker(boxed, {2, 1.5f, 2});
  floor({15, 0, 0}, {4, 4});
  ASSERT_TRUE(nav.rebuild());
  const auto aroundTheBox = nav.findPath(from, boxed);
  ASSERT_FALSE(aroundTheBox.empty());
  EXPECT_GT(flatDistance(aroundTheBox.back(), boxed), 1.0f + kRadius - 0.05f);
  // An end that had no mesh near it now lies on a floor of its own.
  const auto onTheNewFloor = nav.findPath({15, 0, 0}, offTheFloor);
  ASSERT_FALSE(onTheNewFloor.empty());
  EXPECT_LT(flatDistance(onTheNewFloor.back(), offTheFloor), 1e-3);
}

struct MoveCase {
  const char* name;
  glm::vec3 from, desiredTo;
  // What must hold of the result.
  std::function<void(glm::vec3 result)> check;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

struct MoveAlongSurface : MeshFixture, ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveAlongSurface, keepsTheWalkerOnTheMesh) {
  const MoveCase& c = GetParam();
  const glm::vec3 result = nav.moveAlongSurface(c.from, c.desiredTo);
  c.check(result);
}

const MoveCase kMoves[] = {
    {"a free step arrives where it was aimed, on the floor",
     {-6, 0, 2},
     {-5.9f, 0.3f, 2.1f},
     [](glm::vec3 r) {
       EXPECT_NEAR(r.x, -5.9f, 1e-3);
       EXPECT_NEAR(r.z, 2.1f, 1e-3);
       EXPECT_NEAR(r.y, 0.0f, 0.06f);
     }},
    {"a step into the blocker stops outside it",
     {-1, 0, 1},
     {0, 0, 1},
     [](glm::vec3 r) {
       EXPECT_FALSE(insideFootprint(r, kWallCentre, kWallSize, kRadius * 0.9f)) << r.x;
       EXPECT_LT(r.x, -0.5f);
     }},
    {"a slanted step into the blocker slides along it",
     {-1, 0, 1},
     {0, 0, 2},
     [](glm::vec3 r) {
       EXPECT_FALSE(insideFootprint(r, kWallCentre, kWallSize, kRadius * 0.9f)) << r.x;
       EXPECT_GT(r.z, 1.5f);
     }},
    {"a long step through the blocker does not tunnel",
     {-2, 0, 1},
     {2, 0, 1},
     [](glm::vec3 r) { EXPECT_LT(r.x, -0.5f); }},
    {"a step off the floor's edge stops inside it",
     {9, 0, 0},
     {11, 0, 0},
     [](glm::vec3 r) {
       EXPECT_LE(r.x, 10 - kRadius * 0.9f);
       EXPECT_NEAR(r.y, 0.0f, 0.06f);
     }},
    {"a walker far from any mesh is not held",
     {50, 0, 50},
     {51, 0, 50},
     [](glm::vec3 r) { EXPECT_EQ(r, glm::vec3(51, 0, 50)); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, MoveAlongSurface, ::testing::ValuesIn(kMoves));

TEST_F(NavFixture, lowFlatAndTurnedBlockersAllCutTheirFootprint) {
  floor({0, 0, 0}, {20, 20});
  // Lower than a step an agent could climb: its top would merge with the floor.
  blocker({-5, 0, 0}, {2, 0.2f, 2});
  // A box turned by 45 degrees: its corners reach out along the axes (2.83 m from its centre).
  blocker({5, 0, 0}, {4, 1, 4}, 45.0f);
  ASSERT_TRUE(nav.rebuild());
  EXPECT_FALSE(nav.samplePosition({-5, 0, 0}, 0.8f));
  EXPECT_FALSE(nav.samplePosition({-5, 0.2f, 0}, 0.8f));
  EXPECT_FALSE(nav.samplePosition({5 + 2.6f, 0, 0}, 0.1f));    // in the turned box's corner
  EXPECT_TRUE(nav.samplePosition({5 + 1.9f, 0, 1.9f}, 0.1f));  // where the unturned box would stand
}

TEST_F(NavFixture, aBlockerHighOverheadLeavesTheFloorWalkable) {
  floor({0, 0, 0}, {20, 20});
  GameObject& roof = blocker({0, 0, 0}, {4, 0.5f, 4});
  roof.setPosition({0, 3.0f, 0});  // 2.75 m of headroom for 2 m agents
  ASSERT_TRUE(nav.rebuild());
  EXPECT_TRUE(nav.samplePosition({0, 0, 0}, 0.2f));
  roof.setPosition({0, 1.5f, 0});  // 1.25 m: too low to walk under
  ASSERT_TRUE(nav.rebuild());
  EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 0.2f));
}

TEST_F(NavFixture, switchingABlockerOnOrOffChangesTheMeshBeforeTheNextQuery) {
  floor({0, 0, 0}, {20, 20});
  ASSERT_TRUE(nav.rebuild());
  EXPECT_TRUE(nav.samplePosition({0, 0, 0}, 0.2f));
  GameObject& box = blocker({0, 0, 0}, {2, 1, 2});
  EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 0.2f));
  EXPECT_LT(nav.moveAlongSurface({-3, 0, 0}, {0, 0, 0}).x, -1.0f);
  box.setActive(false);
  EXPECT_TRUE(nav.samplePosition({0, 0, 0}, 0.2f));
  box.setActive(true);
  world.step(kFrame);  // the frame's agent move rebuilds as well
  EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 0.2f));
  box.getComponent<NavBlocker>()->setEnabled(false);
  EXPECT_TRUE(nav.samplePosition({0, 0, 0}, 0.2f));
}

TEST_F(NavFixture, aWorldWithoutFloorsHasNoMeshAndQueriesSayNo) {
  EXPECT_FALSE(nav.rebuild());
  EXPECT_EQ(nav.polygonCount(), 0);
  EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 10));
  EXPECT_TRUE(nav.findPath({0, 0, 0}, {1, 0, 0}).empty());
  EXPECT_EQ(nav.moveAlongSurface({0, 0, 0}, {1, 0, 0}), glm::vec3(1, 0, 0));
  // A floor entirely covered by a blocker gives nothing to walk on either.
  floor({0, 0, 0}, {4, 4});
  blocker({0, 0, 0}, {6, 1, 6});
  EXPECT_FALSE(nav.rebuild());
}

TEST_F(NavFixture, aFloorFollowsItsObjectsTransform) {
  GameObject& parent = world.createObject("Area");
  parent.setPosition({100, 2, 0});
  parent.setEulerAngles({0, 90, 0});
  GameObject& f = world.createObject("Floor", &parent);
  f.setLocalPosition({0, -0.05f, 0});
  f.addComponent<NavSurface>().size = {20, 0.1f, 4};  // turned: 4 wide along x, 20 along z
  ASSERT_TRUE(nav.rebuild());
  EXPECT_TRUE(nav.samplePosition({100, 2, 8}, 0.2f));
  EXPECT_FALSE(nav.samplePosition({108, 2, 0}, 0.2f));
  EXPECT_NEAR(nav.samplePosition({100, 2, 0}, 0.2f)->y, 2.0f, 0.06f);
}

}  // namespace
}  // namespace tw::testing
