// People stood upright on the screen: a figure's vertical, turned about its feet, draws as a
// vertical of the screen wherever the figure stands in a view from above, and nothing else moves.
#include "engine/render/upright_figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/visual/camera_view.h"
#include "engine/world/world.h"

namespace tw {
namespace {

constexpr glm::vec2 kScreen{1280, 720};
constexpr float kHeight = 1.8f;

// The lean on the screen, in degrees, of a figure `kHeight` tall whose feet are at `feet` and whose
// up axis is `up`: 0 when the head is straight above the feet on the screen.
float screenLean(const ViewSetup& view, glm::vec3 feet, glm::vec3 up) {
  const auto f = worldToScreen(view, feet, kScreen);
  const auto h = worldToScreen(view, feet + kHeight * up, kScreen);
  if (!f || !h) return 1000;
  return glm::degrees(std::atan2(h->x - f->x, f->y - h->y));
}

TEST(UprightFigure, FiguresAnywhereInAViewFromAboveStandUpOnTheScreen) {
  // A camera from above and behind, as a level is seen: pitched down, narrow, well back; and a
  // wide lens close in, where the lean is worst.
  struct Lens {
    float fieldOfView;
    glm::vec3 eye;
    float pitch;
  };
  const Lens lenses[] = {{22, {-8, 28.24f, -25.13f}, 48}, {40, {0, 8, -8}, 45}};
  for (const Lens& lens : lenses) {
    World world;
    GameObject& object = world.createObject("Camera");
    object.setPosition(lens.eye);
    object.setLocalEulerAngles({lens.pitch, 0, 0});
    CameraView& camera = object.addComponent<CameraView>();
    camera.fieldOfView = lens.fieldOfView;
    const ViewSetup view = cameraSetup(camera, kScreen.x / kScreen.y);
    // Feet at the screen's corners and edges and in its middle.
    const float reach = std::tan(glm::radians(lens.fieldOfView)) * 0.9f * glm::length(lens.eye);
    float worstBefore = 0;
    for (float sx : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
      for (float sz : {-0.4f, 0.0f, 0.4f}) {
        const glm::vec3 ahead =
            lens.eye + glm::vec3(0, -lens.eye.y, lens.eye.y / std::tan(glm::radians(lens.pitch)));
        const glm::vec3 feet = ahead + glm::vec3(sx * reach * 0.8f, 0, sz * reach * 0.5f);
        const auto onScreen = worldToScreen(view, feet, kScreen);
        if (!onScreen || onScreen->x < 0 || onScreen->x > kScreen.x || onScreen->y < 0 ||
            onScreen->y > kScreen.y)
          continue;
        SCOPED_TRACE(testing::Message()
                     << "fov " << lens.fieldOfView << ", feet at " << onScreen->x << ", " << onScreen->y);
        const glm::mat4 turn = uprightOnScreen(feet, view);
        const glm::vec3 up = glm::normalize(glm::vec3(turn * glm::vec4(0, 1, 0, 0)));
        worstBefore = std::max(worstBefore, std::abs(screenLean(view, feet, {0, 1, 0})));
        EXPECT_NEAR(screenLean(view, feet, up), 0.0f, 0.05f);
        // Turned about the feet, not moved; turned by little, and not turned over.
        const glm::vec3 movedFeet(turn * glm::vec4(feet, 1));
        EXPECT_NEAR(glm::length(movedFeet - feet), 0.0f, 1e-3f);
        EXPECT_GT(up.y, std::cos(glm::radians(kMaxUprightTurnDegrees + 0.01f)));
        if (sx == 0.0f) {
          EXPECT_NEAR(up.y, 1.0f, 1e-5f) << "the middle column is upright already";
        }
      }
    // The views do lean figures at their edges: the turn above is what stands them up.
    EXPECT_GT(worstBefore, 4.0f) << "fov " << lens.fieldOfView;
  }
}

TEST(UprightFigure, AViewFromStraightAboveTurnsFiguresAtMostTheCapAndOneAtTheEyeNotAtAll) {
  ViewSetup down;
  down.eye = {0, 10, 0};
  down.forward = {0, -1, 0};
  down.up = {0, 0, 1};
  down.right = {1, 0, 0};
  EXPECT_EQ(uprightOnScreen({0, 0, 0}, down), glm::mat4(1.0f)) << "straight below the eye";
  // Far out to the side a straight-down view would lay the figure nearly flat.
  const glm::mat4 side = uprightOnScreen({9, 0, 0}, down);
  const float turned = glm::degrees(std::acos(std::clamp(side[1].y, -1.0f, 1.0f)));
  EXPECT_NEAR(turned, kMaxUprightTurnDegrees, 0.01f);
  ViewSetup level;
  level.eye = {1, 2, 3};
  EXPECT_EQ(uprightOnScreen({1, 2, 3}, level), glm::mat4(1.0f));
}

}  // namespace
}  // namespace tw
