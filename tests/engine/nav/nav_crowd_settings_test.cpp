// A scene's steering quality: read from content, checked, put back to the defaults when it goes,
// and a crowd stepped less often than every frame still moves its walkers smoothly.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/scene/scene_loader.h"
#include "nav_fixture.h"

namespace tw::testing {
namespace {

const std::filesystem::path kContent = std::filesystem::path(TW_SOURCE_DIR) / "tests/engine/nav/content";

// The quality every level had before scenes could choose one: a scene without settings must keep
// steering exactly as it did.
constexpr NavCrowdQuality kEveryFrameQuality{7, 2, 3, 12.0f, 30.0f, 0.0f};

TEST(CrowdQuality, theDefaultsAreTheQualityLevelsHadBefore) {
  EXPECT_EQ(NavCrowdQuality{}, kEveryFrameQuality);
  EXPECT_EQ(NavCrowdSettings{}.quality(), kEveryFrameQuality);
  World world;
  EXPECT_EQ(world.ensureService<NavService>().crowdQuality(), kEveryFrameQuality);
}

struct CrowdSettingsScene : ::testing::Test {
  void SetUp() override {
    registerNavComponents();
    world.setSceneLoader([this](World& w, int index) {
      loader.load(w, index == 0 ? "scenes/busy_ward.json" : "scenes/yard.json");
    });
  }
  World world;
  SceneLoader loader{kContent};
};

TEST_F(CrowdSettingsScene, aSceneSetsItsQualityAndTheNextSceneWithoutSettingsHasTheDefaults) {
  world.loadSceneNow(0);
  NavService* nav = world.service<NavService>();
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(nav->crowdQuality(), (NavCrowdQuality{5, 1, 2, 8.0f, 15.0f, 0.033f, 30, true}));

  world.find("Ground")->getComponent<NavCrowdSettings>()->setEnabled(false);
  EXPECT_EQ(nav->crowdQuality(), kEveryFrameQuality) << "switched off";
  world.find("Ground")->getComponent<NavCrowdSettings>()->setEnabled(true);
  EXPECT_EQ(nav->crowdQuality().stepInterval, 0.033f) << "switched on again";

  world.loadSceneNow(1);
  EXPECT_EQ(world.service<NavService>(), nav);
  EXPECT_EQ(nav->crowdQuality(), kEveryFrameQuality);
}

TEST_F(CrowdSettingsScene, theCheckerNamesTheObjectAndTheFieldOfEveryUnusableValue) {
  const auto problems = loader.check("scenes/bad_crowd.json");
  struct Case {
    const char* object;
    const char* message;
  };
  const Case cases[] = {
      {"NoDirections", "NavCrowdSettings.avoidanceDivisions must be 1 to 32, got 0"},
      {"TooManyDirections", "NavCrowdSettings.avoidanceDivisions must be 1 to 32, got 33"},
      {"TooManyRings", "NavCrowdSettings.avoidanceRings must be 1 to 4, got 5"},
      {"NoDepth", "NavCrowdSettings.avoidanceDepth must be 1 to 8, got 0"},
      {"Blind", "NavCrowdSettings.collisionQueryRadii must be at least 1"},
      {"Backwards", "NavCrowdSettings.pathOptimizationRadii must not be negative"},
      {"Sluggish", "NavCrowdSettings.stepInterval must be 0 to 0.1"},
      {"Early", "NavCrowdSettings.stepInterval must be 0 to 0.1"},
      {"NeverDense", "NavCrowdSettings.denseCrowdFrom must be 1 to 100000, got 0"},
  };
  for (const Case& c : cases) {
    const std::string line =
        std::string("scenes/bad_crowd.json: ") + c.object + ": NavCrowdSettings: " + c.message;
    EXPECT_EQ(std::count(problems.begin(), problems.end(), line), 1) << line << "\n"
                                                                     << ::testing::PrintToString(problems);
  }
  EXPECT_EQ(problems.size(), std::size(cases))
      << "the cheapest usable values are fine: " << ::testing::PrintToString(problems);
  EXPECT_TRUE(loader.check("scenes/busy_ward.json").empty());
}

struct SteppedCrowd : NavFixture {
  // Walks one agent 8 m at 60 frames a second and gives the largest and smallest move in a frame
  // while it was on its way.
  void walk(float stepInterval, float& largestMove, float& smallestMove, double& seconds) {
    floor({0, 0, 0}, {20, 6});
    NavCrowdQuality q;
    q.stepInterval = stepInterval;
    nav.setCrowdQuality(q);
    NavMeshAgent& a = agent("Walker", {-4, 0, 0});
    a.speed = 2;
    a.acceleration = 100;  // at full speed at once, so every frame's move should be alike
    run(kFrame);
    ASSERT_TRUE(a.setDestination({4, 0, 0}));
    largestMove = 0;
    smallestMove = 1e9f;
    glm::vec3 last = a.gameObject().position();
    seconds = runUntil([&] { return !a.hasPath(); }, 10,
                       [&] {
                         const glm::vec3 now = a.gameObject().position();
                         if (now.x > -3.5f && now.x < 3) {
                           largestMove = std::max(largestMove, flatDistance(now, last));
                           smallestMove = std::min(smallestMove, flatDistance(now, last));
                         }
                         last = now;
                       });
    EXPECT_LE(flatDistance(a.gameObject().position(), {4, 0, 0}), NavMeshAgent::kArrivalTolerance + 0.05f);
  }
};

// Every other frame, and the longest interval allowed (every sixth frame, each step taken in one
// piece of the gathered time): a walker still moves every frame at its speed and arrives.
class SteppedCrowdIntervals : public SteppedCrowd, public ::testing::WithParamInterface<float> {};

TEST_P(SteppedCrowdIntervals, walkersStillMoveEveryFrameAtTheirSpeedAndArrive) {
  float largest = 0, smallest = 0;
  double seconds = 0;
  walk(GetParam(), largest, smallest, seconds);
  const float perFrame = 2.0f / 60.0f;
  EXPECT_GT(smallest, 0.8f * perFrame) << "coasts between the crowd's steps";
  EXPECT_LT(largest, 1.2f * perFrame) << "no jump on the frames the crowd steps";
  EXPECT_GT(seconds, 3.5);
  EXPECT_LT(seconds, 5.0);
}

INSTANTIATE_TEST_SUITE_P(Intervals, SteppedCrowdIntervals,
                         ::testing::Values(2.0f / 60.0f, NavCrowdSettings::kMaxStepInterval));

// Two groups crossing each other, so that the avoidance decides the walks.
struct CrossingCrowd {
  World world;
  NavService& nav = world.ensureService<NavService>();
  std::vector<NavMeshAgent*> agents;

  CrossingCrowd() {
    GameObject& floor = world.createObject("Floor");
    floor.setPosition({0, -0.05f, 0});
    floor.addComponent<NavSurface>().size = {16, 0.1f, 4};
    nav.setMeshCacheDir({});
  }
  void addWalkers() {
    for (int i = 0; i < 40; ++i) {  // more than the crowd's first capacity, so it grows
      GameObject& o = world.createObject("Walker");
      const float side = i % 2 ? 1.0f : -1.0f;
      o.setPosition(
          {side * (5.0f + 0.1f * static_cast<float>(i % 5)), 0, -1.5f + 0.15f * static_cast<float>(i / 2)});
      agents.push_back(&o.addComponent<NavMeshAgent>());
    }
    world.step(kFrame);
    for (NavMeshAgent* a : agents) a->setDestination({-a->gameObject().position().x, 0, 0});
  }
  std::vector<glm::vec3> walk() {
    for (int i = 0; i < 120; ++i) world.step(kFrame);
    std::vector<glm::vec3> at;
    for (NavMeshAgent* a : agents) at.push_back(a->gameObject().position());
    return at;
  }
};

TEST(CrowdQuality, appliesToWalkersAlreadyInTheCrowdAndLastsThroughRebuilds) {
  const NavCrowdQuality cheap{3, 1, 1, 2.0f, 5.0f, 0.0f};
  CrossingCrowd setFirst;
  setFirst.nav.setCrowdQuality(cheap);
  setFirst.addWalkers();
  const auto expected = setFirst.walk();

  CrossingCrowd setLater;
  setLater.addWalkers();
  setLater.nav.setCrowdQuality(cheap);
  EXPECT_EQ(setLater.walk(), expected) << "set while the walkers were in the crowd";

  CrossingCrowd rebuilt;
  rebuilt.nav.setCrowdQuality(cheap);
  rebuilt.nav.rebuild();
  rebuilt.addWalkers();
  rebuilt.nav.rebuild();
  EXPECT_EQ(rebuilt.walk(), expected) << "through rebuilds";

  CrossingCrowd defaults;
  defaults.addWalkers();
  EXPECT_NE(defaults.walk(), expected) << "the quality must matter here, or the comparison shows nothing";
}

// Game code that repeats its errand's target every half second, as the staff do.
struct RepeatedErrand : NavFixture {
  static constexpr glm::vec3 kStart{-8, 0, 0}, kGoal{8, 0, 0}, kBackAgain{-8, 0, 2};
  NavMeshAgent* walker = nullptr;

  void SetUp() override {
    nav.setMeshCacheDir({});
    floor({0, 0, 0}, {20, 6});
    blocker({0, 0, -1.5f}, {2, 1, 3});  // the way bends round it
    walker = &agent("Walker", kStart);
    run(kFrame);
  }
  void keep(bool on) {
    NavCrowdQuality q;
    q.keepWalkToSameDestination = on;
    nav.setCrowdQuality(q);
  }
  // Walks for `seconds`, calling `pass` with its number every half second (every 30th frame);
  // where the walker stood every frame.
  std::vector<glm::vec3> errand(double seconds, const std::function<void(int)>& pass) {
    std::vector<glm::vec3> at;
    int frame = 0;
    run(seconds, [&] {
      if (frame % 30 == 0) pass(frame / 30);
      ++frame;
      at.push_back(walker->gameObject().position());
    });
    return at;
  }
};

TEST_F(RepeatedErrand, askingAgainForTheSameDestinationKeepsTheWalkAsIfAskedOnce) {
  keep(true);
  walker->warp(kStart);
  walker->setDestination(kGoal);
  const auto once = errand(8, [](int) {});
  EXPECT_LE(flatDistance(once.back(), kGoal), NavMeshAgent::kArrivalTolerance + 0.05f);

  walker->warp(kStart);
  walker->setDestination(kGoal);
  // Until it arrives, as an errand does: asked again after arriving, it would walk again.
  const auto repeated = errand(8, [&](int) {
    if (!walker->hasPath()) return;
    walker->setDestination(kGoal);
    walker->resume();
  });
  EXPECT_EQ(repeated, once);

  keep(false);
  walker->warp(kStart);
  walker->setDestination(kGoal);
  const auto replanned = errand(8, [&](int) {
    if (!walker->hasPath()) return;
    walker->setDestination(kGoal);
    walker->resume();
  });
  EXPECT_NE(replanned, once) << "planning anew must change the walk here, or the comparison shows nothing";
  EXPECT_LE(flatDistance(replanned.back(), kGoal), NavMeshAgent::kArrivalTolerance + 0.05f);
}

TEST_F(RepeatedErrand, keepingTheWalkStillFollowsEveryChangeOfPlan) {
  struct Case {
    const char* what;
    std::function<void(NavMeshAgent&, int)> pass;
    glm::vec3 endsAt;
    bool turnsBack;  // never comes near kGoal
  };
  const Case cases[] = {
      {"a new destination is taken at once",
       [](NavMeshAgent& a, int n) { a.setDestination(n < 2 ? kGoal : kBackAgain); }, kBackAgain, true},
      {"stopped, it goes on when resumed",
       [](NavMeshAgent& a, int n) {
         if (n < 2) a.setDestination(kGoal);
         if (n == 2) a.stop();
         if (n >= 6) a.resume();
       },
       kGoal, false},
      {"arrived and pushed off, asked again it walks back",
       [](NavMeshAgent& a, int n) {
         if (n == 14) a.warp(kGoal + glm::vec3(-2, 0, 2));
         a.setDestination(kGoal);
         a.resume();
       },
       kGoal, false},
  };
  for (const Case& c : cases) {
    keep(true);
    walker->warp(kStart);
    walker->setDestination(kGoal);
    const auto at = errand(12, [&](int n) { c.pass(*walker, n); });
    EXPECT_LE(flatDistance(at.back(), c.endsAt), NavMeshAgent::kArrivalTolerance + 0.05f) << c.what;
    EXPECT_FALSE(walker->hasPath()) << c.what;
    if (c.turnsBack) {
      for (const glm::vec3& p : at) ASSERT_GT(flatDistance(p, kGoal), 8.0f) << c.what;
    }
  }
}

}  // namespace
}  // namespace tw::testing
