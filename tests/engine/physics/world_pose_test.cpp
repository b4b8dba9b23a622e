// The cached world pose: recomputed when a transform along the parent chain changes (to the same
// bits as a full walk, also when only the object's own level is composed again), kept when
// nothing did, and reported as going (pose untouched) when any object on the chain is being
// destroyed, whether the chain moved or not, and for chains deeper than the cache holds. Each
// case runs twice: with the world's pose clock standing, when every look compares the levels,
// and moved on before each look as the physics step does, when writes are told by their stamps.
#include "engine/physics/world_pose.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/world/world.h"

namespace tw::testing {
namespace {

using Change = CachedPose::Change;

// A chain of `depth` objects, each a little above, turned from and (at the second level) larger
// than its parent, so that composing the levels in another way would show; chain[0] is the root.
std::vector<GameObject*> makeChain(World& world, int depth) {
  std::vector<GameObject*> chain;
  for (int i = 0; i < depth; ++i) {
    GameObject& o = world.createObject("Level" + std::to_string(i));
    if (!chain.empty()) o.setParent(chain.back(), false);
    o.setLocalPosition({0.3f, 1, 0.1f * static_cast<float>(i)});
    o.setEulerAngles({0, 17.0f * static_cast<float>(i + 1), 0});
    if (i == 1) o.setLocalScale({1.5f, 0.75f, 1.25f});
    chain.push_back(&o);
  }
  return chain;
}

bool samePose(const WorldPose& a, const WorldPose& b) {
  return a.linear == b.linear && a.origin == b.origin && a.rotation == b.rotation &&
         a.lossyScale == b.lossyScale;
}

using Act = std::function<void(World&, std::vector<GameObject*>&)>;

struct PoseCase {
  const char* name;
  int depth;
  Act act;
  Change expected;
  // With the clock running, where that differs: a deep chain nobody wrote to is kept too.
  std::optional<Change> withClock{};
};

void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }

class CachedPoseChange : public ::testing::TestWithParam<PoseCase> {};

// The cached pose is either the one before (nothing changed, or going) or, to the last bit, the
// pose a full walk from the root gives now.
TEST_P(CachedPoseChange, reportsTheChangeAndKeepsThePoseOfAFullWalk) {
  const PoseCase& c = GetParam();
  for (const bool clockRuns : {false, true}) {
    SCOPED_TRACE(clockRuns ? "the pose clock moved on before each look" : "the pose clock standing");
    World world;
    std::vector<GameObject*> chain = makeChain(world, c.depth);
    GameObject& leaf = *chain.back();
    CachedPose pose;
    auto look = [&] {
      if (clockRuns) world.advancePoseClock();
      return pose.update(leaf);
    };
    ASSERT_EQ(look(), Change::Moved) << "the first look computes the pose";
    const WorldPose before = pose.pose();
    c.act(world, chain);
    const Change expected = clockRuns && c.withClock ? *c.withClock : c.expected;
    EXPECT_EQ(look(), expected);
    const WorldPose& wanted = expected == Change::Moved ? worldPoseOf(leaf) : before;
    EXPECT_TRUE(samePose(pose.pose(), wanted));
    // A second look right after finds nothing new (without the clock a deep chain is always
    // walked again).
    if (expected == Change::Moved && (clockRuns || c.depth <= 6)) {
      EXPECT_EQ(look(), Change::None);
      EXPECT_TRUE(samePose(pose.pose(), worldPoseOf(leaf)));
    }
  }
}

const Act kNothing = [](World&, std::vector<GameObject*>&) {};
const Act kMoveLeaf = [](World&, std::vector<GameObject*>& chain) {
  chain.back()->setLocalPosition({2, 0.5f, -1});
};
const Act kTurnLeaf = [](World&, std::vector<GameObject*>& chain) {
  chain.back()->setEulerAngles({10, 80, 0});
};
const Act kMoveRoot = [](World&, std::vector<GameObject*>& chain) {
  chain.front()->setLocalPosition({0, 5, 0});
};
const Act kScaleMiddle = [](World&, std::vector<GameObject*>& chain) { chain[1]->setLocalScale({2, 2, 2}); };
const Act kMoveLeafAndRoot = [](World&, std::vector<GameObject*>& chain) {
  chain.back()->setLocalPosition({2, 0.5f, -1});
  chain.front()->setEulerAngles({0, -40, 0});
};
const Act kReparentLeaf = [](World& world, std::vector<GameObject*>& chain) {
  GameObject& other = world.createObject("Other");
  other.setLocalPosition({7, 0, 7});
  chain.back()->setParent(&other, false);
};
const Act kDetachLeaf = [](World&, std::vector<GameObject*>& chain) {
  chain.back()->setParent(nullptr, false);
};
const Act kDestroyRoot = [](World& world, std::vector<GameObject*>& chain) { world.destroy(*chain.front()); };
const Act kMoveAndDestroyRoot = [](World& world, std::vector<GameObject*>& chain) {
  chain.front()->setLocalPosition({0, 5, 0});
  world.destroy(*chain.front());
};
const Act kMoveLeafAndDestroyRoot = [](World& world, std::vector<GameObject*>& chain) {
  chain.back()->setLocalPosition({2, 0.5f, -1});
  world.destroy(*chain.front());
};
const Act kDestroyLeaf = [](World& world, std::vector<GameObject*>& chain) { world.destroy(*chain.back()); };
const Act kRotateMiddle = [](World&, std::vector<GameObject*>& chain) { chain[1]->rotate({0, 30, 0}); };
const Act kMiddleLooksAway = [](World&, std::vector<GameObject*>& chain) { chain[1]->lookAt({-5, 0, 9}); };
const Act kMiddleTurnedInPlace = [](World&, std::vector<GameObject*>& chain) {
  chain[1]->setLocalEulerAngles({0, 90, 0});
};
const Act kPlaceMiddle = [](World&, std::vector<GameObject*>& chain) { chain[1]->setPosition({4, 0, -3}); };
const Act kMiddleToAnotherParent = [](World& world, std::vector<GameObject*>& chain) {
  GameObject& other = world.createObject("Other");
  other.setLocalPosition({7, 0, 7});
  chain[1]->setParent(&other, false);
};
const Act kWriteTheSameValues = [](World&, std::vector<GameObject*>& chain) {
  for (GameObject* o : chain) o->setLocalPosition(o->localPosition());
};

INSTANTIATE_TEST_SUITE_P(
    Chains, CachedPoseChange,
    ::testing::Values(
        PoseCase{"nothing changed", 3, kNothing, Change::None},
        PoseCase{"only the object moved", 4, kMoveLeaf, Change::Moved},
        PoseCase{"only the object turned", 4, kTurnLeaf, Change::Moved},
        PoseCase{"a root alone moved", 1, kMoveLeaf, Change::Moved},
        PoseCase{"the root moved", 4, kMoveRoot, Change::Moved},
        PoseCase{"a parent grew", 4, kScaleMiddle, Change::Moved},
        PoseCase{"the object and its root moved", 4, kMoveLeafAndRoot, Change::Moved},
        PoseCase{"the object changed parents", 4, kReparentLeaf, Change::Moved},
        PoseCase{"the object left its parents", 4, kDetachLeaf, Change::Moved},
        PoseCase{"the standing root is being destroyed", 3, kDestroyRoot, Change::Destroyed},
        PoseCase{"the moved root is being destroyed", 3, kMoveAndDestroyRoot, Change::Destroyed},
        PoseCase{"the object moved while its root is being destroyed", 3, kMoveLeafAndDestroyRoot,
                 Change::Destroyed},
        PoseCase{"the object itself is being destroyed", 3, kDestroyLeaf, Change::Destroyed},
        PoseCase{"a parent was turned by a rotation", 4, kRotateMiddle, Change::Moved},
        PoseCase{"a parent looked at a point", 4, kMiddleLooksAway, Change::Moved},
        PoseCase{"a parent was turned in place", 4, kMiddleTurnedInPlace, Change::Moved},
        PoseCase{"a parent was placed in the world", 4, kPlaceMiddle, Change::Moved},
        PoseCase{"a parent changed parents", 4, kMiddleToAnotherParent, Change::Moved},
        PoseCase{"every level was given the position it had", 4, kWriteTheSameValues, Change::None},
        PoseCase{"a deep chain nobody wrote to", 9, kNothing, Change::Moved, Change::None},
        PoseCase{"a deep chain's object moved", 9, kMoveLeaf, Change::Moved},
        PoseCase{"a deep chain's root is being destroyed", 9, kDestroyRoot, Change::Destroyed}),
    [](const ::testing::TestParamInfo<PoseCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace tw::testing
