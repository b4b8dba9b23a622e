// Drawing a DrawList: opaque meshes, shadows, see-through surfaces back to front, particles,
// labels.
#include "engine/render/internal/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/render/draw_order.h"
#include "engine/render/internal/scene_shaders.h"
#include "engine/render/label_placement.h"
#include "engine/render/mesh_data.h"
#include "engine/render/sunlight.h"

namespace tw::gl {

namespace {

constexpr MeshShape kShapes[] = {MeshShape::Box,      MeshShape::Sphere, MeshShape::Capsule,
                                 MeshShape::Cylinder, MeshShape::Plane,  MeshShape::Cone};

glm::vec4 rgba(Color c) { return {c.r, c.g, c.b, c.a}; }
glm::vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

// How many frames share one clearing of the depth buffer on a software rasterizer. Each gets
// an eighth of the range: 21 of the buffer's 24 bits, plenty at the game's near and far planes.
constexpr int kDepthSlices = 8;

// Lower than anything a level holds, and still a plain number for the shaders.
constexpr float kNoClip = 1e30f;

float halfExtentOf(MeshShape shape) { return shape == MeshShape::Plane ? 5.0f : 0.5f; }

float particleKind(ParticleShape s) {
  switch (s) {
    case ParticleShape::Bill:
      return 0;
    case ParticleShape::Bubble:
      return 1;
    case ParticleShape::Leaf:
      return 2;
    case ParticleShape::Puff:
      return 3;
    case ParticleShape::Dot:
      break;
  }
  return 4;
}

// Vertex array, vertices and indices of a mesh on attribute slots 0 (position) and 1 (normal).
template <class Mesh>
void upload(const MeshData& data, Mesh& m) {
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  m.count = static_cast<GLsizei>(data.indices.size());
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  auto release = [](GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
  };
  for (GpuMesh& m : meshes_) release(m);
  for (auto& cuts : coarseRound_)
    for (GpuMesh& m : cuts) release(m);
  if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
  if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
  if (quadEbo_) glDeleteBuffers(1, &quadEbo_);
}

bool SceneRenderer::init(const std::string& fontFile, std::string& error) {
  struct Build {
    Program& program;
    const char* vertex;
    const char* fragment;
    const char* name;
  };
  const Build builds[] = {{lit_, shaders::kLitVertex, shaders::kLitFragment, "Standard"},
                          {ring_, shaders::kMeshVertex, shaders::kRingFragment, "Ring"},
                          {water_, shaders::kMeshVertex, shaders::kWaterFragment, "Water"},
                          {shadow_, shaders::kQuadVertex, shaders::kShadowFragment, "shadow"},
                          {particle_, shaders::kQuadVertex, shaders::kParticleFragment, "particle"},
                          {text_, shaders::kQuadVertex, shaders::kTextFragment, "label"}};
  // The unhazed variant of the lit vertex shader: the same source with UNHAZED defined after
  // its first line.
  std::string unhazedVertex = shaders::kLitVertex;
  unhazedVertex.insert(unhazedVertex.find('\n') + 1, shaders::kUnhazedDefine);
  {
    std::string why;
    if (!unhazedLit_.build(unhazedVertex.c_str(), shaders::kUnhazedLitFragment, why)) {
      error = "the unhazed Standard shader: " + why;
      return false;
    }
  }
  for (const Build& b : builds) {
    std::string why;
    if (!b.program.build(b.vertex, b.fragment, why)) {
      error = std::string("the ") + b.name + " shader: " + why;
      return false;
    }
  }

  for (MeshShape shape : kShapes) upload(buildMesh(shape), meshes_[static_cast<std::size_t>(shape)]);
  for (std::size_t cut = 0; cut < coarseRound_[0].size(); ++cut) {
    upload(buildMesh(MeshShape::Sphere, kCoarserRoundSegments[cut]), coarseRound_[0][cut]);
    upload(buildMesh(MeshShape::Capsule, kCoarserRoundSegments[cut]), coarseRound_[1][cut]);
  }

  glGenVertexArrays(1, &quadVao_);
  glBindVertexArray(quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glGenBuffers(1, &quadEbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadEbo_);
  const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, kind)));
  glBindVertexArray(0);

  if (!fontFile.empty()) {
    std::string why;
    if (!font_.load(fontFile, why)) error = why;  // labels are left out; the rest still draws
  }
  return true;
}

void SceneRenderer::draw(const DrawList& list, int width, int height) {
  const float veilAlpha = std::clamp(list.veil.color.a, 0.0f, 1.0f);
  veil_ = {list.veil.color.r * veilAlpha, list.veil.color.g * veilAlpha, list.veil.color.b * veilAlpha,
           1.0f - veilAlpha};
  glViewport(0, 0, width, height);
  viewHeight_ = static_cast<float>(height);
  viewportSize_ = {static_cast<float>(width), static_cast<float>(height)};
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Depth slices: each frame draws into a nearer slice of the depth range than the one before,
  // so what earlier frames left in the buffer is always farther and the buffer needs clearing
  // only once every kDepthSlices frames (and when it is made anew at another size).
  bool clearDepth = true;
  if (depthSlices_) {
    const glm::ivec2 size(width, height);
    if (size != depthSize_) slice_ = 0;
    depthSize_ = size;
    clearDepth = slice_ == 0;
    const float n = static_cast<float>(kDepthSlices);
    glDepthRange(1.0 - static_cast<double>(slice_ + 1) / n, 1.0 - static_cast<double>(slice_) / n);
    slice_ = (slice_ + 1) % kDepthSlices;
  }
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  bool first = true;
  for (const ViewSetup& view : list.views) {
    const DrawItem* backdrop = nullptr;
    if (first) {
      // Every pass over the screen costs a software rasterizer dearly. A ground that fills the
      // view evenly lit becomes the clear colour and is not drawn (draw_order.h); one that fills
      // it otherwise is drawn and only the depth is cleared. The stencil goes with the depth
      // (when the screen has one at all), so the two clear as one word instead of the depth bits
      // being masked out of every pixel.
      // A ground partly far enough for the haze is the clear colour all the same, and only its
      // hazed part is drawn (hazedBackdrop_): on the farm that is a strip along the top of the
      // screen instead of the whole screen.
      backdrop = coveringFace(list, view);
      hazedBackdrop_ = backdrop && !showsUnhazed(*backdrop, view);
      const bool covered = backdrop != nullptr;
      Color clear = view.clearColor;
      if (backdrop) {
        const glm::vec3 ground = backdropColor(*backdrop);
        clear = {ground.r, ground.g, ground.b, 1};
      }
      clear = list.veil.over(clear);
      glClearColor(clear.r, clear.g, clear.b, 1.0f);
      glClearStencil(0);
      const GLbitfield bits = (covered && !backdrop ? 0 : GL_COLOR_BUFFER_BIT) |
                              (clearDepth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0);
      if (bits) glClear(bits);
      first = false;
    } else {
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // What the ground would have hidden lies below its top: cut away there instead. Without a
    // backdrop the cut goes far below everything as well as off, since a driver may honour the
    // distance the shaders write whether the cut is on or not.
    clipHeight_ = backdrop ? backdrop->boundsMax.y : -kNoClip;
    if (backdrop) glEnable(GL_CLIP_DISTANCE0);
    view_ = &view;
    drawView(list, view, backdrop);
    view_ = nullptr;
    glDisable(GL_CLIP_DISTANCE0);
  }
  glDepthRange(0, 1);
  glBindVertexArray(0);
  glUseProgram(0);
  current_ = nullptr;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::drawItem(const DrawItem& item, double time) {
  const glm::mat3 linear(item.model);
  // A mesh scaled flat to nothing has no normals to speak of and covers no pixels.
  if (!hasVolume(item)) return;
  Program* program = view_ && isUnhazed(item, *view_) ? &unhazedLit_ : &lit_;
  if (item.shader == ShaderKind::Ring) program = &ring_;
  if (item.shader == ShaderKind::Water) program = &water_;
  use(*program);
  program->set("uModel", item.model);
  program->set("uNormalMatrix", glm::inverseTranspose(linear));
  switch (item.shader) {
    case ShaderKind::Standard:
      program->set("uColor", rgba(item.color));
      program->set("uAlpha", item.color.a);
      program->set("uEmission", rgb(item.emission));
      // Planes are drawn from both sides, and see-through meshes show their far faces through
      // the near ones (sheets excepted, draw_order.h): those faces are lit as the side the eye
      // is on.
      program->set("uTwoSided", item.mesh == MeshShape::Plane || item.transparent ? 1 : 0);
      break;
    case ShaderKind::Ring:
      program->set("uColor", rgba(item.color));
      program->set("uEmission", rgb(item.emission));
      program->set("uHalfExtent", halfExtentOf(item.mesh));
      program->set("uArc", static_cast<float>(item.arcDegrees));
      break;
    case ShaderKind::Water: {
      const WaterLook& w = item.water;
      program->set("uHalfExtent", halfExtentOf(item.mesh));
      program->set("uTime", static_cast<float>(std::fmod(time, 3600.0)));
      program->set("uWaterColor", rgba(w.waterColor));
      program->set("uBorderColor", rgba(w.borderColor));
      program->set("uTiling", w.tiling);
      program->set("uDistTiling", w.distortionTiling);
      program->set("uFlow", w.flow);
      program->set("uHasTexture", w.hasWaterTexture ? 1 : 0);
      program->set("uHasDistortion", w.hasDistortionTexture ? 1 : 0);
      program->set("uTextureVisibility", w.textureVisibility);
      program->set("uDeep", w.waterDeep);
      program->set("uDepth", w.waterDepth);
      program->set("uMinAlpha", w.minAlpha);
      program->set("uBorderWidth", w.borderWidth);
      break;
    }
  }
  const GpuMesh& mesh = meshFor(item);
  glBindVertexArray(mesh.vao);
  // A mirrored mesh winds the other way round: its outward faces would be culled.
  const bool mirrored = glm::determinant(linear) < 0;
  if (mirrored) glFrontFace(GL_CCW);
  glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
  if (mirrored) glFrontFace(GL_CW);
}

const SceneRenderer::GpuMesh& SceneRenderer::meshFor(const DrawItem& item) const {
  const std::size_t shape = static_cast<std::size_t>(item.mesh);
  const bool round = item.mesh == MeshShape::Sphere || item.mesh == MeshShape::Capsule;
  if (!round || !view_) return meshes_[shape];
  const glm::vec3 extent = item.boundsMax - item.boundsMin;
  const float radius = 0.5f * std::max({extent.x, extent.y, extent.z});
  const int segments = roundSegmentsFor(
      projectedRadiusPixels(*view_, 0.5f * (item.boundsMin + item.boundsMax), radius, viewHeight_));
  for (std::size_t cut = 0; cut < coarseRound_[0].size(); ++cut)
    if (segments == kCoarserRoundSegments[cut])
      return coarseRound_[item.mesh == MeshShape::Sphere ? 0 : 1][cut];
  return meshes_[shape];
}

void SceneRenderer::use(const Program& program) {
  // Making the current program current again is not free: the driver sets up its shaders anew.
  if (current_ == &program) return;
  program.use();
  current_ = &program;
}

void SceneRenderer::setViewUniforms(const ViewSetup& view) {
  for (Program* program : {&lit_, &unhazedLit_, &ring_, &water_, &shadow_, &particle_, &text_}) {
    use(*program);
    program->set("uViewProjection", view.viewProjection());
    program->set("uVeil", veil_);
    program->set("uClipHeight", clipHeight_);
  }
  for (Program* lit : {&lit_, &unhazedLit_}) {
    use(*lit);
    lit->set("uToSun", sunlight::kToSun);
    lit->set("uAmbientFromBelow", sunlight::kAmbientFromBelow);
    lit->set("uAmbientFromAbove", sunlight::kAmbientFromAbove);
    lit->set("uSun", sunlight::kSun);
    lit->set("uHaze", glm::vec3(sunlight::kHazeStart, sunlight::kHazeFull, sunlight::kHazeMost));
    lit->set("uEye", view.eye);
    lit->set("uViewForward", view.forward);
    lit->set("uFogColor", glm::vec3(rgb(view.clearColor)));
    lit->set("uNearCut", -kNoClip);
  }
}

void SceneRenderer::drawView(const DrawList& list, const ViewSetup& view, const DrawItem* backdrop) {
  // What every draw of the view shares, set once per program.
  setViewUniforms(view);
  // Opaque meshes. The world is left-handed, so outward faces wind clockwise on screen.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  transparent_.clear();
  opaque_.clear();
  const glm::mat4 viewProjection = view.viewProjection();
  for (const DrawItem& item : list.items)
    if (&item != backdrop && mayShow(item, viewProjection))
      (item.transparent ? transparent_ : opaque_).push_back(&item);
  orderOpaque(opaque_, view.eye);
  for (const DrawItem* item : opaque_) {
    // A plane is seen from both sides (a floor from below, a sign from behind).
    if (item->mesh == MeshShape::Plane) glDisable(GL_CULL_FACE);
    drawItem(*item, list.time);
    if (item->mesh == MeshShape::Plane) glEnable(GL_CULL_FACE);
  }
  if (backdrop && hazedBackdrop_) {
    // Nearer than the haze starts the ground's colour is the clear colour; beyond, it is drawn,
    // last as the lowest floor, cut where the haze starts. What lies below its top is cut away
    // there too.
    glDisable(GL_CULL_FACE);
    use(lit_);
    lit_.set("uNearCut", sunlight::kHazeStart);
    glEnable(GL_CLIP_DISTANCE1);
    drawItem(*backdrop, list.time);
    glDisable(GL_CLIP_DISTANCE1);
    use(lit_);
    lit_.set("uNearCut", -kNoClip);
    glEnable(GL_CULL_FACE);
  }

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);

  buildShadowQuads(list);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  drawQuads(shadow_, quads_);
  glDisable(GL_POLYGON_OFFSET_FILL);

  // Farthest first, so nearer see-through surfaces blend over the ones behind them.
  orderTransparent(transparent_, view.eye);
  // See-through surfaces lie on what they share a height with: rings and water on the ground,
  // a mat's bottom face on the floor under it. Pulled towards the eye they show whole instead
  // of in stripes where the depth test decides pixel by pixel.
  glEnable(GL_POLYGON_OFFSET_FILL);
  for (const DrawItem* item : transparent_) {
    const bool flat = item->shader != ShaderKind::Standard;
    glPolygonOffset(-1.0f, flat ? -8.0f : -4.0f);
    const bool sheet = isSheet(*item);
    if (sheet) glEnable(GL_CULL_FACE);
    drawItem(*item, list.time);
    if (sheet) glDisable(GL_CULL_FACE);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);

  buildParticleQuads(list, view);
  drawQuads(particle_, quads_);

  if (font_.loaded()) {
    buildLabelQuads(list, view);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_.texture());
    use(text_);
    text_.set("uAtlas", 0);
    drawQuads(text_, quads_);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void SceneRenderer::drawQuads(Program& program, const std::vector<QuadVertex>& vertices) {
  if (vertices.empty()) return;
  const std::size_t quads = vertices.size() / 4;
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
               vertices.data(), GL_STREAM_DRAW);
  if (quads > quadCapacity_) {
    std::vector<std::uint32_t> indices;
    quadCapacity_ = std::max<std::size_t>(quads, quadCapacity_ * 2);
    indices.reserve(quadCapacity_ * 6);
    for (std::uint32_t q = 0; q < quadCapacity_; ++q)
      for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadEbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
  }
  use(program);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::buildShadowQuads(const DrawList& list) {
  // A hole of less than this share of the disc's square saves fewer pixels than its extra
  // seven quads cost.
  constexpr float kWorthAHole = 0.09f;
  // A twelve-sided disc instead of the square around it: the blob fades to nothing at its rim,
  // so the square's corners were a quarter of the pixels for no shade. Five quads fan out
  // from the first corner to cover it.
  static const std::array<glm::vec2, 12> kRim = [] {
    std::array<glm::vec2, 12> rim{};
    for (std::size_t i = 0; i < rim.size(); ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(rim.size());
      rim[i] = {std::cos(a), std::sin(a)};
    }
    return rim;
  }();
  quads_.clear();
  for (const ShadowDisc& s : list.shadows) {
    const glm::vec4 color(0, 0, 0, s.strength);
    auto at = [&](glm::vec2 c) { quads_.push_back({s.centre + s.axisU * c.x + s.axisV * c.y, c, color, 0}); };
    // Under a box standing on the ground most of the blob is hidden by the box itself; a ring
    // of twelve quads around that part is cheaper than shading it to lose the depth test.
    if (s.hidden.x * s.hidden.y >= kWorthAHole) {
      for (std::size_t i = 0; i < kRim.size(); ++i) {
        const glm::vec2 a = kRim[i], b = kRim[(i + 1) % kRim.size()];
        at(a);
        at(b);
        at(b * s.hidden);
        at(a * s.hidden);
      }
      continue;
    }
    for (std::size_t first = 1; first + 2 < kRim.size(); first += 2) {
      at(kRim[0]);
      at(kRim[first]);
      at(kRim[first + 1]);
      at(kRim[first + 2]);
    }
  }
}

void SceneRenderer::buildParticleQuads(const DrawList& list, const ViewSetup& view) {
  quads_.clear();
  for (const ParticleQuad& p : list.particles) {
    const float c = std::cos(p.angle), s = std::sin(p.angle);
    const glm::vec3 right = (view.right * c + view.up * s) * (0.5f * p.size.x);
    const glm::vec3 up = (view.up * c - view.right * s) * (0.5f * p.size.y);
    const glm::vec4 color = rgba(p.color);
    const float kind = particleKind(p.shape);
    quads_.push_back({p.centre - right - up, {-1, -1}, color, kind});
    quads_.push_back({p.centre - right + up, {-1, 1}, color, kind});
    quads_.push_back({p.centre + right + up, {1, 1}, color, kind});
    quads_.push_back({p.centre + right - up, {1, -1}, color, kind});
  }
}

void SceneRenderer::buildLabelQuads(const DrawList& list, const ViewSetup& view) {
  quads_.clear();
  for (const LabelItem& label : list.labels) {
    glm::vec3 right = view.right, up = view.up;
    if (!label.faceCamera) {
      right = label.right;
      up = label.up;
      // Readable from either side: seen from behind, the text runs the other way instead of
      // showing mirrored.
      const glm::vec2 r2(glm::dot(right, view.right), glm::dot(right, view.up));
      const glm::vec2 u2(glm::dot(up, view.right), glm::dot(up, view.up));
      if (r2.x * u2.y - r2.y * u2.x < 0) right = -right;
    }
    glyphs_.clear();
    font_.layout(label.text, glyphs_);
    if (glyphs_.empty()) continue;
    const float h = label.lineHeight;
    glm::vec3 position = label.position;
    glm::vec4 color = rgba(label.color);
    // Kept on the screen and faded under the overlay: measured as drawn, through this view.
    glm::vec2 lo(1e30f), hi(-1e30f);
    bool behind = false;
    auto corner = [&](float x, float y) {
      const auto p = worldToScreen(view, position + right * (x * h) + up * (y * h), viewportSize_);
      if (!p) behind = true;
      if (p) lo = glm::min(lo, *p), hi = glm::max(hi, *p);
    };
    for (const GlyphQuad& g : glyphs_) {
      corner(g.min.x, g.min.y);
      corner(g.max.x, g.max.y);
      corner(g.min.x, g.max.y);
      corner(g.max.x, g.min.y);
    }
    if (behind) continue;
    const LabelPlacement placed =
        placeLabel({lo, hi - lo}, viewportSize_, list.overlayCovers, label.faceCamera);
    if (placed.alpha <= 0) continue;
    color.a *= placed.alpha;
    if (placed.shift != glm::vec2(0)) {
      // Pixels to world units along the label's own axes at its depth.
      const auto origin = worldToScreen(view, position, viewportSize_);
      const auto alongRight = worldToScreen(view, position + right, viewportSize_);
      const auto alongUp = worldToScreen(view, position + up, viewportSize_);
      if (origin && alongRight && alongUp) {
        const float perRight = glm::length(*alongRight - *origin), perUp = glm::length(*alongUp - *origin);
        if (perRight > 1e-3f) position += right * (placed.shift.x / perRight);
        if (perUp > 1e-3f) position -= up * (placed.shift.y / perUp);
      }
    }
    for (const GlyphQuad& g : glyphs_) {
      auto at = [&](float x, float y) { return position + right * (x * h) + up * (y * h); };
      quads_.push_back({at(g.min.x, g.min.y), {g.uvMin.x, g.uvMin.y}, color, 0});
      quads_.push_back({at(g.min.x, g.max.y), {g.uvMin.x, g.uvMax.y}, color, 0});
      quads_.push_back({at(g.max.x, g.max.y), {g.uvMax.x, g.uvMax.y}, color, 0});
      quads_.push_back({at(g.max.x, g.min.y), {g.uvMax.x, g.uvMin.y}, color, 0});
    }
  }
}

}  // namespace tw::gl
