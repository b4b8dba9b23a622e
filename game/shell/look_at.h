// Turns its object (a sign, a label in the world) to face a target: once when first active, and
// every frame while `followObj` is set. Without a target it faces a point 10 m towards -Z at the
// main camera's height, which tilts a sign towards the camera. Depends on engine/world and
// engine/visual (the main camera).
#pragma once

#include "engine/reflect/reflect.h"

namespace tw {

class LookAt : public Component {
  TW_COMPONENT(LookAt)

  static constexpr float kCameraPointDistance = 10.0f;

  Ref<GameObject> lookAtObj;
  bool followObj = false;

  void Start() override;
  void Update() override;

  template <class R>
  static void describe(R& r) {
    r.field("lookAtObj", &LookAt::lookAtObj).field("followObj", &LookAt::followObj);
  }

 private:
  void face(glm::vec3 point);
};

}  // namespace tw
