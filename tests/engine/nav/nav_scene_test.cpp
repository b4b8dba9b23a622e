// Navigation content loaded from scene files: the mesh is built when a scene has loaded, follows
// the next scene, and the checker reports unusable sizes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/scene_loader.h"
#include "nav_fixture.h"

namespace tw::testing {
namespace {

// Loads scene files from the content folder through the world's own scene loading and checks that
// the nav service has a mesh matching the scene just loaded. The first test follows one service
// across two scenes and walks an agent in the first; the second runs the checker on files without
// loading them into a world.
const std::filesystem::path kContent = std::filesystem::path(TW_SOURCE_DIR) / "tests/engine/nav/content";

struct SceneNav : ::testing::Test {
  void SetUp() override {
    // The component types have to be registered before a scene file that names them is read.
    registerNavComponents();
    world.setSceneLoader([this](World& w, int index) {
      loader.load(w, index == 0 ? "scenes/yard.json" : "scenes/field.json");
    });
  }
  World world;
  SceneLoader loader{kContent};
};

TEST_F(SceneNav, aLoadedSceneBuildsItsMeshFromItsContentAndTheNextSceneReplacesIt) {
  world.loadSceneNow(0);
  // The test does not create the service itself; it must exist as a result of loading the scene.
  NavService* nav = world.service<NavService>();
  ASSERT_NE(nav, nullptr);
  ASSERT_TRUE(nav->hasMesh());
  EXPECT_TRUE(nav->samplePosition({-4, 0, 4}, 0.2f));
  EXPECT_FALSE(nav->samplePosition({0, 0, 0}, 0.5f)) << "the crate is cut out";

  GameObject* visitor = world.find("Visitor");
  ASSERT_NE(visitor, nullptr);
  auto* agent = visitor->getComponent<NavMeshAgent>();
  auto* obstacle = visitor->getComponent<NavMeshObstacle>();
  ASSERT_TRUE(agent && obstacle);
  EXPECT_FLOAT_EQ(agent->speed, 2.0f);
  EXPECT_FLOAT_EQ(obstacle->radius, 0.4f);
  // Its obstacle is on in the content: it waits until the obstacle goes off.
  ASSERT_TRUE(agent->setDestination({4, 0, 0}));
  for (int i = 0; i < 30; ++i) world.step(kFrame);
  EXPECT_LT(flatDistance(visitor->position(), {-4, 0, 0}), 1e-3f);
  obstacle->setEnabled(false);
  bool arrived = false;
  // The 8 m walk takes about 4 s at the loaded speed of 2, so 6 s of frames leave room for the way
  // around the crate.
  for (int i = 0; i < 6 * 60 && !arrived; ++i) {
    world.step(kFrame);
    arrived = !agent->hasPath();
  }
  EXPECT_TRUE(arrived);
  EXPECT_LE(flatDistance(visitor->position(), {4, 0, 0}), agent->stoppingDistance + 0.15f);

  world.loadSceneNow(1);
  // The service outlives the scene, so the pointer stays good.
  EXPECT_EQ(world.service<NavService>(), nav);
  EXPECT_FALSE(nav->samplePosition({-4, 0, 4}, 0.5f)) << "the yard is gone with its scene";
  EXPECT_TRUE(nav->samplePosition({40, 0, 0}, 0.2f));
}

TEST_F(SceneNav, theCheckerReportsSizesAgentsCannotUse) {
  const auto problems = loader.check("scenes/bad_sizes.json");
  // Looks for a part of a message, so a check can name the object and component or only the rule.
  auto has = [&](const char* text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has("Flat: NavSurface: NavSurface.size must be positive"))
      << ::testing::PrintToString(problems);
  EXPECT_TRUE(has("NavMeshAgent.radius must be positive"));
  EXPECT_TRUE(has("NavMeshAgent.speed must not be negative"));
  // A sound scene must give no problems, or a checker that complains about everything would pass.
  EXPECT_TRUE(loader.check("scenes/yard.json").empty());
}

}  // namespace
}  // namespace tw::testing
