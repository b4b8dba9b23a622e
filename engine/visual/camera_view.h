// A camera: how the world is projected, shown and hidden by its object's active flag.
//
// The main camera is the first active, enabled camera in tree order (roots in scene order,
// depth first): the one the game aims at when it asks for "the" camera, as a follow camera or a
// label turned to face it. When several cameras are shown (a close-up station over the level),
// they are drawn by increasing `depth`, ties in tree order, so the last one drawn is on top.
// The camera looks along its object's forward (+Z) axis. Depends on engine/world.
#pragma once

#include <vector>

#include "engine/reflect/reflect.h"

namespace tw {

class World;

class CameraView : public Component {
  TW_COMPONENT(CameraView)
 public:
  float fieldOfView = 40;  // vertical, degrees
  float near = 0.3f;
  float far = 1000;
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  bool orthographic = false;
  float orthoSize = 5;  // half the view's height in world units, when orthographic
  int depth = 0;

  void show();
  void hide();
  bool isShown() const { return isActiveAndEnabled(); }

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("fieldOfView", &CameraView::fieldOfView)
        .field("near", &CameraView::near)
        .field("far", &CameraView::far)
        .field("clearColor", &CameraView::clearColor)
        .field("orthographic", &CameraView::orthographic)
        .field("orthoSize", &CameraView::orthoSize)
        .field("depth", &CameraView::depth)
        .method("Show", &CameraView::show)
        .method("Hide", &CameraView::hide);
  }
};

// Null when no camera is shown.
CameraView* mainCamera(const World& world);
// Every shown camera in the order the renderer draws them.
std::vector<CameraView*> camerasInDrawOrder(const World& world);

}  // namespace tw
