// Draws a gathered DrawList with OpenGL 3.3: the lit meshes, the blob shadows, the see-through
// ring and water surfaces, the particles and the labels in the world, through each view.
// Private to engine/render; needs a current GL context for its whole life.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/internal/gl.h"
#include "engine/render/internal/gl_program.h"
#include "engine/render/internal/label_font.h"

namespace tw::gl {

class SceneRenderer {
 public:
  SceneRenderer() = default;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  // Builds the meshes and shaders; `fontFile` may be empty (no labels then).
  bool init(const std::string& fontFile, std::string& error);
  void draw(const DrawList& list, int viewportWidth, int viewportHeight);
  bool hasLabelFont() const { return font_.loaded(); }
  // On a software rasterizer, where clearing the depth buffer is a pass over every pixel, frames
  // share one clearing (scene_renderer.cpp). Off by default: a GPU clears for nothing, and not
  // every driver keeps the depth buffer from one frame to the next.
  void setDepthSlices(bool on) { depthSlices_ = on; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
  };
  // Vertices of the quads built each frame: shadows, particles and label glyphs.
  struct QuadVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
    float kind;
  };

  // `backdrop`: an item already shown as the clear colour, left out.
  void drawView(const DrawList& list, const ViewSetup& view, const DrawItem* backdrop);
  void setViewUniforms(const ViewSetup& view);
  void drawItem(const DrawItem& item, double time);
  // The item's mesh, a round one cut as coarsely as its size on screen allows (mesh_data.h).
  const GpuMesh& meshFor(const DrawItem& item) const;
  void drawQuads(Program& program, const std::vector<QuadVertex>& vertices);
  void use(const Program& program);
  void buildShadowQuads(const DrawList& list);
  void buildParticleQuads(const DrawList& list, const ViewSetup& view);
  void buildLabelQuads(const DrawList& list, const ViewSetup& view);

  std::array<GpuMesh, 6> meshes_{};
  // The sphere's and the capsule's coarser cuts, as kCoarserRoundSegments lists them.
  std::array<std::array<GpuMesh, 2>, 2> coarseRound_{};
  const ViewSetup* view_ = nullptr;  // the view being drawn, with its viewport's height
  float viewHeight_ = 0;
  glm::vec2 viewportSize_{0.0f};
  // unhazedLit_: Standard for a mesh wholly nearer than the haze starts (isUnhazed).
  Program lit_, unhazedLit_, ring_, water_, shadow_, particle_, text_;
  const Program* current_ = nullptr;  // the program last made current here, within a frame
  GLuint quadVao_ = 0, quadVbo_ = 0, quadEbo_ = 0;
  std::size_t quadCapacity_ = 0;
  std::vector<QuadVertex> quads_;
  glm::vec4 veil_{0, 0, 0, 1};  // the frame's screen veil as the shaders take it
  float clipHeight_ = -1e30f;   // below it nothing is drawn while GL_CLIP_DISTANCE0 is on
  bool hazedBackdrop_ = false;  // the first view's backdrop shows hazed in part: that part is drawn
  bool depthSlices_ = false;
  int slice_ = 0;               // the slice of the depth range the next frame draws into
  glm::ivec2 depthSize_{0, 0};  // of the depth buffer when it was last cleared
  std::vector<GlyphQuad> glyphs_;
  std::vector<const DrawItem*> opaque_;
  std::vector<const DrawItem*> transparent_;
  LabelFont font_;
};

}  // namespace tw::gl
