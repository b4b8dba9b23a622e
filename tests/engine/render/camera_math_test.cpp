// The view through a camera of the left-handed world: what is ahead, right and up lands where a
// player expects it on the screen.
#include "engine/render/camera_math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/visual/camera_view.h"
#include "engine/world/world.h"

namespace tw {
namespace {

constexpr glm::vec2 kScreen{1280, 720};

TEST(CameraMath, AheadIsTheCentreAndWorldRightAndUpAreScreenRightAndUp) {
  World world;
  GameObject& object = world.createObject("Camera");
  object.setPosition({2, 3, -10});
  CameraView& camera = object.addComponent<CameraView>();
  const ViewSetup view = cameraSetup(camera, kScreen.x / kScreen.y);

  const auto centre = worldToScreen(view, {2, 3, 0}, kScreen);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 640, 0.5f);
  EXPECT_NEAR(centre->y, 360, 0.5f);
  const auto right = worldToScreen(view, {3, 3, 0}, kScreen);
  const auto up = worldToScreen(view, {2, 4, 0}, kScreen);
  ASSERT_TRUE(right && up);
  EXPECT_GT(right->x, 700);
  EXPECT_LT(up->y, 300);                                    // screen y grows downwards
  EXPECT_FALSE(worldToScreen(view, {2, 3, -20}, kScreen));  // behind the camera
}

TEST(CameraMath, ATurnedCameraSeesWhatItsForwardAxisPointsAt) {
  World world;
  GameObject& object = world.createObject("Camera");
  object.setPosition({0, 10, -10});
  object.lookAt({0, 0, 0});
  object.setLocalScale({3, 3, 3});  // scale never bends the view
  const ViewSetup view = cameraSetup(object.addComponent<CameraView>(), kScreen.x / kScreen.y);
  const auto origin = worldToScreen(view, {0, 0, 0}, kScreen);
  ASSERT_TRUE(origin);
  EXPECT_NEAR(origin->x, 640, 0.5f);
  EXPECT_NEAR(origin->y, 360, 0.5f);

  const ViewSetup fallback = defaultViewSetup(kScreen.x / kScreen.y);
  const auto seen = worldToScreen(fallback, {0, 0, 0}, kScreen);
  ASSERT_TRUE(seen);
  EXPECT_NEAR(seen->x, 640, 0.5f);
  EXPECT_NEAR(seen->y, 360, 0.5f);
}

TEST(CameraMath, ContentTheCheckerRefusesStillGivesFiniteMatrices) {
  World world;
  CameraView& camera = world.createObject("Camera").addComponent<CameraView>();
  camera.near = 0;
  camera.far = -5;
  camera.fieldOfView = 400;
  for (float aspect : {0.0f, 1.0f}) {
    const ViewSetup view = cameraSetup(camera, aspect);
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(view.projection[c][r]));
  }
}

// How big a ball shows: its radius on screen agrees with where its rim projects, is never
// smaller, and is endless for a ball around the eye or behind it.
TEST(CameraMath, ABallsRadiusOnScreenIsWhereItsRimProjectsAtMost) {
  const ViewSetup view = defaultViewSetup(16.0f / 9.0f);
  const glm::vec2 screen(1280, 720);
  for (const float distance : {4.0f, 12.0f, 40.0f}) {
    const glm::vec3 centre = view.eye + view.forward * distance;
    const auto middle = worldToScreen(view, centre, screen);
    const auto rim = worldToScreen(view, centre + view.up * 0.5f, screen);
    ASSERT_TRUE(middle && rim);
    const float shown = glm::length(*rim - *middle);
    const float estimate = projectedRadiusPixels(view, centre, 0.5f, screen.y);
    EXPECT_GE(estimate, shown) << distance;
    EXPECT_LT(estimate, shown * 1.15f) << distance;
  }
  EXPECT_TRUE(std::isinf(projectedRadiusPixels(view, view.eye, 1, screen.y)));
  EXPECT_TRUE(std::isinf(projectedRadiusPixels(view, view.eye - view.forward * 5.0f, 1, screen.y)));
}

TEST(CameraMath, ANarrowerScreenWidensTheViewUpAndDownToKeepTheWidthOfA169One) {
  struct Case {
    float aspect;
    float expected;  // degrees
  };
  // 40 degrees at 16:9; at 4:3 the half-width tan(20) * 16/9 must stay: tan(h/2) * 4/3.
  const float at43 =
      glm::degrees(2 * std::atan(std::tan(glm::radians(20.0f)) * (16.0f / 9.0f) / (4.0f / 3.0f)));
  for (const Case c : {Case{16.0f / 9.0f, 40}, Case{21.0f / 9.0f, 40}, Case{4.0f / 3.0f, at43}}) {
    EXPECT_NEAR(fittedFieldOfView(40, c.aspect), c.expected, 1e-3f) << c.aspect;
    const float halfWidth = std::tan(glm::radians(fittedFieldOfView(40, c.aspect)) * 0.5f) * c.aspect;
    EXPECT_GE(halfWidth, std::tan(glm::radians(20.0f)) * 16.0f / 9.0f - 1e-4f) << c.aspect;
  }
  EXPECT_LE(fittedFieldOfView(170, 0.2f), 179.0f) << "a tall window never turns the view inside out";
  // The drawn projection is the fitted one.
  World world;
  GameObject& object = world.createObject("Camera");
  CameraView& camera = object.addComponent<CameraView>();
  camera.fieldOfView = 40;
  const ViewSetup v = cameraSetup(camera, 4.0f / 3.0f);
  EXPECT_NEAR(v.projection[1][1], 1.0f / std::tan(glm::radians(at43) * 0.5f), 1e-4f);
}

}  // namespace
}  // namespace tw
