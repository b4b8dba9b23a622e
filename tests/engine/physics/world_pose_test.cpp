// The cached world pose: recomputed when a transform along the parent chain changes, kept when
// nothing did, and reported as going (pose untouched) when any object on the chain is being
// destroyed, whether the chain moved or not, and for chains deeper than the cache holds.
#include "engine/physics/world_pose.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/world/world.h"

namespace tw::testing {
namespace {

using Change = CachedPose::Change;

// A chain of `depth` objects, each one metre above its parent; chain[0] is the root.
std::vector<GameObject*> makeChain(World& world, int depth) {
  std::vector<GameObject*> chain;
  for (int i = 0; i < depth; ++i) {
    GameObject& o = world.createObject("Level" + std::to_string(i));
    if (!chain.empty()) o.setParent(chain.back(), false);
    o.setLocalPosition({0, 1, 0});
    chain.push_back(&o);
  }
  return chain;
}

struct PoseCase {
  const char* name;
  int depth;
  std::function<void(World&, std::vector<GameObject*>&)> act;
  Change expected;
  float expectedHeight;  // of the leaf, as the cached pose has it afterwards
};

void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }

class CachedPoseChange : public ::testing::TestWithParam<PoseCase> {};

TEST_P(CachedPoseChange, reportsWhatHappenedAlongTheChain) {
  const PoseCase& c = GetParam();
  World world;
  std::vector<GameObject*> chain = makeChain(world, c.depth);
  CachedPose pose;
  ASSERT_EQ(pose.update(*chain.back()), Change::Moved) << "the first look computes the pose";
  c.act(world, chain);
  EXPECT_EQ(pose.update(*chain.back()), c.expected);
  EXPECT_FLOAT_EQ(pose.pose().origin.y, c.expectedHeight);
}

const auto kNothing = [](World&, std::vector<GameObject*>&) {};
const auto kRaiseRoot = [](World&, std::vector<GameObject*>& chain) {
  chain.front()->setLocalPosition({0, 5, 0});
};
const auto kDestroyRoot = [](World& world, std::vector<GameObject*>& chain) {
  world.destroy(*chain.front());
};
const auto kRaiseAndDestroyRoot = [](World& world, std::vector<GameObject*>& chain) {
  chain.front()->setLocalPosition({0, 5, 0});
  world.destroy(*chain.front());
};
const auto kDestroyLeaf = [](World& world, std::vector<GameObject*>& chain) { world.destroy(*chain.back()); };

INSTANTIATE_TEST_SUITE_P(
    Chains, CachedPoseChange,
    ::testing::Values(
        PoseCase{"nothing changed", 3, kNothing, Change::None, 3.0f},
        PoseCase{"the root moved", 3, kRaiseRoot, Change::Moved, 7.0f},
        PoseCase{"the standing root is being destroyed", 3, kDestroyRoot, Change::Destroyed, 3.0f},
        PoseCase{"the moved root is being destroyed", 3, kRaiseAndDestroyRoot, Change::Destroyed, 3.0f},
        PoseCase{"the object itself is being destroyed", 3, kDestroyLeaf, Change::Destroyed, 3.0f},
        PoseCase{"a deep chain is recomputed every time", 9, kNothing, Change::Moved, 9.0f},
        PoseCase{"a deep chain's root is being destroyed", 9, kDestroyRoot, Change::Destroyed, 9.0f}),
    [](const ::testing::TestParamInfo<PoseCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace tw::testing
