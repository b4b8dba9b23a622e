// From a CameraView to the matrices that draw through it, and back from the screen.
//
// The world is left-handed: +X right, +Y up, +Z forward, and a camera looks along its object's
// +Z. The view ignores the camera object's scale. Screen points are window pixels from the
// top-left, y down, as the overlay and the mouse use them. Depends on engine/visual and glm.
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "engine/reflect/color.h"

namespace tw {

class CameraView;

struct ViewSetup {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 eye{0.0f};
  glm::vec3 forward{0, 0, 1};
  glm::vec3 right{1, 0, 0};
  glm::vec3 up{0, 1, 0};
  Color clearColor{0.53f, 0.78f, 0.92f, 1};

  glm::mat4 viewProjection() const { return projection * view; }
};

// The screen shape a camera's field of view is framed for. A wider screen shows more at the
// sides; a narrower one (4:3, a phone held upright) widens the vertical field so that it still
// shows all a 16:9 screen shows from side to side instead of cutting the area off.
inline constexpr float kFramingAspect = 16.0f / 9.0f;
// The vertical field of view in degrees drawn for `fieldOfView` (the camera's, 1..179) on a
// viewport of `aspect` (width / height).
float fittedFieldOfView(float fieldOfView, float aspect);

// `aspect` is width / height of the viewport.
ViewSetup cameraSetup(const CameraView& camera, float aspect);
// What a scene without a camera is seen through: from above and behind the origin, looking at it.
ViewSetup defaultViewSetup(float aspect);

// The largest radius in pixels that a ball of `radius` around `centre` can show with, in a
// viewport `viewportHeight` pixels tall; as good as endless when the eye is in it or behind it.
float projectedRadiusPixels(const ViewSetup& view, glm::vec3 centre, float radius, float viewportHeight);

// The window pixel where `world` shows; none behind the camera.
std::optional<glm::vec2> worldToScreen(const ViewSetup& view, glm::vec3 world, glm::vec2 screenSize);

}  // namespace tw
