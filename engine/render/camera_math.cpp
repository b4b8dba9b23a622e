// View and projection matrices of the left-handed world.
#include "engine/render/camera_math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/visual/camera_view.h"
#include "engine/world/game_object.h"

namespace tw {

namespace {

// Builds a ViewSetup from a position and rotation, then adds a projection from a CameraView or
// from fixed defaults. The rotation must have unit length, because only then is its conjugate the
// inverse; cameraSetup normalises it first. The two pixel functions work from the finished
// ViewSetup alone and read the kind of projection from its matrix.
ViewSetup fromPose(glm::vec3 eye, glm::quat rotation) {
  ViewSetup v;
  v.eye = eye;
  v.forward = rotation * glm::vec3(0, 0, 1);
  v.right = rotation * glm::vec3(1, 0, 0);
  v.up = rotation * glm::vec3(0, 1, 0);
  // The inverse of the camera's rigid transform: world to camera space, still left-handed,
  // which the left-handed projections below expect.
  v.view = glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(glm::mat4(1.0f), -eye);
  return v;
}

// A zero, negative or NaN aspect fails the comparison and becomes 1, which keeps it out of the
// divisions.
float safeAspect(float aspect) { return aspect > 1e-4f ? aspect : 1.0f; }

}  // namespace

float fittedFieldOfView(float fieldOfView, float aspect) {
  const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  aspect = safeAspect(aspect);
  if (aspect >= kFramingAspect) return fov;
  // Width seen is tan(fov / 2) times aspect, so the tangent grows as the aspect shrinks. 60
  // degrees on a square screen: 0.577 * 1.778 = 1.026, which gives about 91.5 degrees.
  const float halfTan = std::tan(glm::radians(fov) * 0.5f) * kFramingAspect / aspect;
  return std::min(179.0f, glm::degrees(2.0f * std::atan(halfTan)));
}

ViewSetup cameraSetup(const CameraView& camera, float aspect) {
  const GameObject& object = camera.gameObject();
  ViewSetup v = fromPose(object.position(), glm::normalize(object.rotation()));
  v.clearColor = camera.clearColor;
  aspect = safeAspect(aspect);
  // Content the checker would refuse still draws something rather than a NaN matrix.
  const float nearPlane = camera.near > 0 ? camera.near : 0.3f;
  const float farPlane = camera.far > nearPlane ? camera.far : nearPlane + 1000;
  if (camera.orthographic) {
    const float h = camera.orthoSize > 0 ? camera.orthoSize : 5;
    // orthoSize is half the visible height: 5 at an aspect of 2 shows 20 by 10 units.
    v.projection = glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
  } else {
    v.projection = glm::perspectiveLH_NO(glm::radians(fittedFieldOfView(camera.fieldOfView, aspect)), aspect,
                                         nearPlane, farPlane);
  }
  return v;
}

ViewSetup defaultViewSetup(float aspect) {
  const glm::vec3 eye(0, 12, -12);
  const glm::vec3 forward = glm::normalize(-eye);
  ViewSetup v = fromPose(eye, glm::quatLookAtLH(forward, glm::vec3(0, 1, 0)));
  v.projection = glm::perspectiveLH_NO(glm::radians(40.0f), safeAspect(aspect), 0.3f, 1000.0f);
  return v;
}

float projectedRadiusPixels(const ViewSetup& view, glm::vec3 centre, float radius, float viewportHeight) {
  const float scale = view.projection[1][1] * 0.5f * viewportHeight;
  // A perspective projection divides by the depth (its w), an orthographic one does not.
  if (view.projection[2][3] == 0.0f) return radius * scale;
  // Uses the depth of the ball's nearest point, since a smaller depth gives a larger size: a
  // centre 10 ahead with radius 2 divides by 8.
  const float nearest = glm::dot(centre - view.eye, view.forward) - radius;
  if (nearest <= 1e-3f) return std::numeric_limits<float>::infinity();
  return radius * scale / nearest;
}

std::optional<glm::vec2> worldToScreen(const ViewSetup& view, glm::vec3 world, glm::vec2 screenSize) {
  const glm::vec4 clip = view.viewProjection() * glm::vec4(world, 1.0f);
  // In a perspective view w is the depth ahead of the eye, so this must come before the division.
  if (clip.w <= 1e-6f) return std::nullopt;
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // y is flipped because it points up in ndc and down in pixels. Points off to the side still get
  // a pixel, outside the screen's bounds.
  return glm::vec2((ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y);
}

}  // namespace tw
