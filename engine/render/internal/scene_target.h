// The picture the world is drawn into when it is drawn smaller than the window: a colour and a
// depth buffer of its own, scaled up onto the window's back buffer before the overlay is drawn
// over it. Private to engine/render; needs a current GL context for its whole life.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/internal/gl.h"

namespace tw::gl {

class SceneTarget {
 public:
  SceneTarget() = default;
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;
  ~SceneTarget() { release(); }

  // Draws go into the target from here on, made (again) at `size` when that changed. False when
  // the driver cannot make one (the world is then drawn straight into the window).
  bool bind(glm::ivec2 size);
  // Scales the picture up onto the window's back buffer of `window` pixels and draws there again.
  void present(glm::ivec2 window);
  void release();

 private:
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  glm::ivec2 size_{0, 0};
};

}  // namespace tw::gl
