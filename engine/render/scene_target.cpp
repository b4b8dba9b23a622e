// The world's own smaller picture and its scaling up onto the window.
#include "engine/render/internal/scene_target.h"

namespace tw::gl {

// Keeps the attachments while the size is unchanged and rebuilds them otherwise. On false,
// framebuffer 0 is bound, not this one.
bool SceneTarget::bind(glm::ivec2 size) {
  if (size != size_ || !framebuffer_) {
    release();
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    // Depth without stencil: the scene never uses one, and the clear then touches fewer bits.
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // Zeroes the names as well, so the next call tries to build again even at the same size.
      release();
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
    size_ = size;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return true;
}

// Needs a successful bind() first, since the blit reads size_. Leaves framebuffer 0 bound with the
// viewport covering the window, ready for drawing at full resolution.
void SceneTarget::present(glm::ivec2 window) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Colour only: GL rejects a linear blit whose mask includes depth.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, window.x, window.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, window.x, window.y);
}

void SceneTarget::release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // With the names zeroed, a second call deletes nothing and bind() creates everything anew.
  framebuffer_ = colour_ = depth_ = 0;
  size_ = {0, 0};
}

}  // namespace tw::gl
