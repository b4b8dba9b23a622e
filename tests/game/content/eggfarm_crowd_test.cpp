// The egg farm's crowd steps at most 30 times a game second: at 60 frames a second its walkers
// coast every other frame, and at 30 they must walk exactly as with the crowd's defaults, which
// the farm's autopilot summaries at 30 frames a second are kept against.
#include <string>
#include <vector>

#include "engine/nav/nav_crowd_settings.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_service.h"
#include "level_world.h"

namespace tw::level_test {
namespace {

// A farm of its own, built as the test fixture builds one; two alive at once do not play alike.
class OtherFarm : public EggFarmWorld {
 public:
  void TestBody() override {}
  using LevelWorld::step;
  using LevelWorld::world;
};

// Where every walker stands, by object path, in the order the scene has them.
std::vector<std::pair<std::string, glm::vec3>> walkers(World& world) {
  std::vector<std::pair<std::string, glm::vec3>> out;
  for (NavMeshAgent* a : world.findObjectsOfType<NavMeshAgent>())
    out.emplace_back(a->gameObject().path(), a->gameObject().position());
  return out;
}

TEST_F(EggFarmWorld, theCrowdKeepsTheDefaultsBesidesItsStepInterval) {
  step(kFrame);
  const NavService* nav = world.service<NavService>();
  ASSERT_NE(nav, nullptr);
  NavCrowdQuality expected;
  expected.stepInterval = nav->crowdQuality().stepInterval;
  EXPECT_EQ(nav->crowdQuality(), expected);
  // Over one 60-fps frame and at most one 30-fps frame (less half a frame, as the crowd rounds).
  EXPECT_GT(expected.stepInterval, 1.5f / 60);
  EXPECT_LE(expected.stepInterval, 1.5f / 30);
}

// Where every walker stands in each of `frames` frames at 30 a second, in a farm built afresh.
std::vector<std::vector<std::pair<std::string, glm::vec3>>> walk30(bool defaultCrowd, int frames) {
  OtherFarm farm;
  if (defaultCrowd) {
    std::vector<NavCrowdSettings*> settings = farm.world.findObjectsOfType<NavCrowdSettings>();
    EXPECT_EQ(settings.size(), 1u);
    for (NavCrowdSettings* s : settings) s->setEnabled(false);
    EXPECT_EQ(farm.world.service<NavService>()->crowdQuality(), NavCrowdQuality{});
  }
  std::vector<std::vector<std::pair<std::string, glm::vec3>>> out;
  for (int frame = 0; frame < frames; ++frame) {
    farm.step(1.0 / 30, 1.0 / 30);
    out.push_back(walkers(farm.world));
  }
  return out;
}

TEST(EggFarmCrowd, at30FramesASecondTheWalkersGoAsWithTheDefaultCrowd) {
  // Customers come in, walk to the shelves and the pay point and leave in the first minute.
  constexpr int kFrames = 60 * 30;
  const auto mine = walk30(false, kFrames);
  const auto theirs = walk30(true, kFrames);
  bool anyWalked = false;
  for (int frame = 0; frame < kFrames; ++frame) {
    ASSERT_EQ(mine[frame], theirs[frame]) << "frame " << frame;
    anyWalked |= mine[frame] != mine.front();
  }
  EXPECT_TRUE(anyWalked) << "nobody walked: the comparison saw nothing";
}

}  // namespace
}  // namespace tw::level_test
