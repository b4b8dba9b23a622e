// The follow camera: the offset taken from the scene, the per-frame easing after everything else
// moved, the smoothing factor's ends, and the spherical interpolation it eases along.
#include "game/shell/player_camera_follow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/world/world.h"

namespace tw {
namespace {

constexpr double kFrame = 1.0 / 60;

// Moves its object by `step` every Update, as a walking character would.
class Walker : public Component {
  TW_COMPONENT(Walker)
  glm::vec3 step{0.0f};
  void Update() override { gameObject().setPosition(gameObject().position() + step); }
};

void expectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraFollowTest : public ::testing::Test {
 protected:
  CameraFollowTest() {
    player = &world.createObject("Player");
    player->setPosition({2, 0, 3});
    camera = &world.createObject("Camera");
    camera->setPosition({2, 10, -5});
    camera->setEulerAngles({45, 0, 0});
    follow = &camera->addComponent<PlayerCameraFollow>();
    follow->player = player;
  }

  World world;
  GameObject* player = nullptr;
  GameObject* camera = nullptr;
  PlayerCameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, TheOffsetIsWhatTheSceneSetsUpWhenTheCameraFirstRuns) {
  world.step(kFrame);
  expectNear(follow->_cameraoffset, {0, 10, -8});
  EXPECT_EQ(PlayerCameraFollow::instance, follow);
  world.destroy(*camera);
  world.step(kFrame);
  EXPECT_EQ(PlayerCameraFollow::instance, nullptr);
}

TEST_F(CameraFollowTest, AStandingPlayerIsConvergedOnAndTheRotationIsNeverTouched) {
  world.step(kFrame);
  player->setPosition({6, 0, 1});
  const glm::quat rotation = camera->rotation();
  for (int i = 0; i < 60; ++i) world.step(kFrame);
  expectNear(camera->position(), glm::vec3(6, 0, 1) + follow->_cameraoffset);
  expectNear(follow->Pos, glm::vec3(6, 10, -7));
  EXPECT_EQ(camera->rotation(), rotation);
}

TEST_F(CameraFollowTest, TheCameraAimsWhereThePlayerEndedUpInTheSameFrame) {
  // The walker is created after the camera, so its Update runs later in the frame: only an
  // ease after every Update sees this frame's position.
  Walker& walker = player->addComponent<Walker>();
  world.step(kFrame);
  walker.step = {1, 0, 0};
  follow->Smooth = 1;
  const glm::vec3 before = player->position();
  world.step(kFrame);
  expectNear(player->position(), before + glm::vec3(1, 0, 0));
  expectNear(camera->position(), player->position() + follow->_cameraoffset);
}

struct SmoothCase {
  float smooth;
  float expectedShare;  // of the way to the wanted spot after one frame
};

class CameraSmoothTest : public CameraFollowTest, public ::testing::WithParamInterface<SmoothCase> {};

TEST_P(CameraSmoothTest, OneFrameCoversTheSmoothShareOfTheWayClampedToZeroToOne) {
  world.step(kFrame);
  follow->Smooth = GetParam().smooth;
  // Moving along the camera's own direction from the origin keeps the arc out of the way: the
  // length alone changes, linearly.
  camera->setPosition({0, 10, 0});
  follow->_cameraoffset = {0, 10, 0};
  player->setPosition({0, 10, 0});  // wanted: (0, 20, 0)
  world.step(kFrame);
  EXPECT_NEAR(camera->position().y, 10 + 10 * GetParam().expectedShare, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Factors, CameraSmoothTest,
                         ::testing::Values(SmoothCase{0.5f, 0.5f}, SmoothCase{1, 1}, SmoothCase{0, 0},
                                           SmoothCase{2, 1}, SmoothCase{-1, 0},
                                           SmoothCase{std::nanf(""), 0}));

TEST_F(CameraFollowTest, WithoutAPlayerTheCameraStaysAndMeasuresWhenOneIsGiven) {
  follow->player = nullptr;
  world.step(kFrame);
  expectNear(camera->position(), {2, 10, -5});
  follow->player = player;
  follow->Smooth = 1;
  world.step(kFrame);
  // The scene's framing is kept instead of diving onto the character.
  expectNear(follow->_cameraoffset, {0, 10, -8});
  expectNear(camera->position(), {2, 10, -5});
  world.destroy(*player);
  world.step(kFrame);
  world.step(kFrame);
  expectNear(camera->position(), {2, 10, -5});
}

TEST(SlerpPositions, DirectionsTurnAlongTheArcWhileLengthsMoveLinearly) {
  // A quarter turn from +X (length 2) to +Z (length 4): half way is 45 degrees, length 3.
  const glm::vec3 half = slerpPositions({2, 0, 0}, {0, 0, 4}, 0.5f);
  EXPECT_NEAR(glm::length(half), 3.0f, 1e-5f);
  EXPECT_NEAR(half.x, half.z, 1e-5f);
  EXPECT_NEAR(half.y, 0.0f, 1e-5f);
  // Not a straight line: the straight midpoint (1, 0, 2) is shorter.
  EXPECT_GT(glm::length(half), glm::length(glm::vec3(1, 0, 2)) + 0.5f);
}

TEST(SlerpPositions, DegenerateEndsGiveFiniteResults) {
  struct Case {
    glm::vec3 from, to, expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 4, 0}, {0, 2, 0}},  // from the origin: no direction to turn
      {{0, 4, 0}, {0, 0, 0}, {0, 2, 0}},  // to the origin
      {{0, 2, 0}, {0, 4, 0}, {0, 3, 0}},  // same direction
  };
  for (const Case& c : cases) expectNear(slerpPositions(c.from, c.to, 0.5f), c.expected);
  // Opposite directions: some great arc, a quarter turn of length 3.
  const glm::vec3 opposite = slerpPositions({0, 0, 2}, {0, 0, -4}, 0.5f);
  EXPECT_TRUE(std::isfinite(opposite.x) && std::isfinite(opposite.y) && std::isfinite(opposite.z));
  EXPECT_NEAR(glm::length(opposite), 3.0f, 1e-4f);
  EXPECT_NEAR(opposite.z, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace tw
