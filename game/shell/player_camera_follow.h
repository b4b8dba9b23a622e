// The follow camera: keeps the camera object at a fixed offset from the player's character and
// eases towards that spot every frame, after all other per-frame work (LateUpdate), so it sees
// where the character ended up in this frame. The offset is what the scene's placement of the
// two objects says when the camera first becomes active; the camera's rotation is never touched.
// Depends on engine/world only.
#pragma once

#include <glm/glm.hpp>

#include "engine/reflect/reflect.h"
#include "game/kit/single_instance.h"

namespace tw {

class PlayerCameraFollow : public Component, public SingleInstance<PlayerCameraFollow> {
  TW_COMPONENT(PlayerCameraFollow)

  Ref<GameObject> player;
  glm::vec3 _cameraoffset{0.0f};
  // Share of the remaining way covered per frame, 0..1.
  float Smooth = 0.5f;
  glm::vec3 Pos{0.0f};

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  template <class R>
  static void describe(R& r) {
    r.field("player", &PlayerCameraFollow::player)
        .field("_cameraoffset", &PlayerCameraFollow::_cameraoffset)
        .field("Smooth", &PlayerCameraFollow::Smooth)
        .field("Pos", &PlayerCameraFollow::Pos);
  }

 private:
  void measureOffset();

  bool offsetMeasured_ = false;
};

// Spherical interpolation of two positions as vectors from the origin: the direction turns
// along the great arc by `t` of the angle between them, the length moves linearly by `t`;
// `t` is clamped to 0..1.
glm::vec3 slerpPositions(glm::vec3 from, glm::vec3 to, float t);

}  // namespace tw
