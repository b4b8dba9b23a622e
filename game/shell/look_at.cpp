// Facing a target or the camera's height.
#include "game/shell/look_at.h"

#include "engine/visual/camera_view.h"
#include "engine/world/world.h"

namespace tw {

void LookAt::Start() {
  if (lookAtObj) {
    face(lookAtObj->position());
    return;
  }
  const CameraView* camera = mainCamera(world());
  if (!camera) return;
  const glm::vec3 own = gameObject().position();
  face({own.x, camera->gameObject().position().y, own.z - kCameraPointDistance});
}

void LookAt::Update() {
  if (followObj && lookAtObj) face(lookAtObj->position());
}

void LookAt::face(glm::vec3 point) {
  const glm::vec3 direction = point - gameObject().position();
  // Straight above or below there is no way to keep world up as up: the turn would come out as
  // NaN and the object would vanish, so it keeps the way it faced.
  if (direction.x * direction.x + direction.z * direction.z < 1e-10f) return;
  gameObject().lookAt(point);
}

}  // namespace tw
