// The overlay's flat and rounded fills without the atlas.
#include "engine/render/internal/flat_fill.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/render/internal/gl.h"
#include "engine/render/internal/gl_program.h"

namespace tw::gl::flat_fill {

namespace {

// Both programs' vertices. UV, for a rounded fill: where the pixel lies from the centre of its
// corner's arc, in radii, each axis growing away from the rectangle's centre. Inside the arc's
// square both are at most 0. A flat fill leaves it unread.
constexpr const char* kVertex = R"(#version 330 core
uniform mat4 ProjMtx;
in vec2 Position;
in vec2 UV;
in vec4 Color;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = UV;
  vColor = Color;
  gl_Position = ProjMtx * vec4(Position, 0.0, 1.0);
}
)";

constexpr const char* kFlatFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

constexpr const char* kRoundedFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  // How far outside the edge, in radii; over one pixel across the edge the fill fades out.
  float outside = length(max(vCorner, 0.0)) - 1.0;
  float pixel = max(length(vec2(dFdx(outside), dFdy(outside))), 1e-4);
  fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - outside / pixel, 0.0, 1.0));
}
)";

struct State {
  GLuint sampler = 0;
  std::unique_ptr<Program> flat;     // null until built, and when it cannot be
  std::unique_ptr<Program> rounded;  // the same
  bool tried = false;                // to build them, on the first frame
};
State gState;

std::unique_ptr<Program> buildOnSlots(const char* fragment, GLuint backend) {
  const GLint position = glGetAttribLocation(backend, "Position");
  const GLint uv = glGetAttribLocation(backend, "UV");
  const GLint color = glGetAttribLocation(backend, "Color");
  if (position < 0 || uv < 0 || color < 0) return nullptr;
  auto program = std::make_unique<Program>();
  std::string why;
  const bool built = program->build(kVertex, fragment, why,
                                    {{"Position", static_cast<GLuint>(position)},
                                     {"UV", static_cast<GLuint>(uv)},
                                     {"Color", static_cast<GLuint>(color)}});
  if (!built || program->location("ProjMtx") < 0) return nullptr;
  return program;
}

// Called from the back end's drawing, with its program current.
void buildPrograms(const ImDrawList*, const ImDrawCmd*) {
  if (gState.tried) return;
  gState.tried = true;
  GLint backend = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &backend);
  if (!backend || glGetUniformLocation(static_cast<GLuint>(backend), "ProjMtx") < 0) return;
  // On the back end's attribute slots, so that its vertex layout feeds these programs as it is.
  gState.flat = buildOnSlots(kFlatFragment, static_cast<GLuint>(backend));
  gState.rounded = buildOnSlots(kRoundedFragment, static_cast<GLuint>(backend));
}

// Makes `program` current with the back end's projection.
void switchTo(Program& program) {
  GLint backend = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &backend);
  GLfloat projection[16];
  glGetUniformfv(static_cast<GLuint>(backend), glGetUniformLocation(static_cast<GLuint>(backend), "ProjMtx"),
                 projection);
  program.use();
  glUniformMatrix4fv(program.location("ProjMtx"), 1, GL_FALSE, projection);
}

void switchToFlat(const ImDrawList* list, const ImDrawCmd* cmd) {
  buildPrograms(list, cmd);
  if (gState.flat)
    switchTo(*gState.flat);
  else
    glBindSampler(0, gState.sampler);
}

void switchToRounded(const ImDrawList*, const ImDrawCmd*) { switchTo(*gState.rounded); }

}  // namespace

void init() {
  if (gState.sampler) return;
  glGenSamplers(1, &gState.sampler);
  glSamplerParameteri(gState.sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(gState.sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(gState.sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(gState.sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void release() {
  if (gState.sampler) glDeleteSamplers(1, &gState.sampler);
  gState = State{};  // the programs go with it
}

void prepare(ImDrawList* list) {
  if (gState.sampler && !gState.tried) list->AddCallback(buildPrograms, nullptr);
}

void begin(ImDrawList* list) {
  if (gState.sampler) list->AddCallback(switchToFlat, nullptr);
}

void end(ImDrawList* list) {
  if (gState.sampler) list->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

bool fillRounded(ImDrawList* list, ImVec2 min, ImVec2 max, float rounding, ImU32 color) {
  if (!gState.rounded || rounding <= 0) return false;
  const ImVec2 centre((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
  const ImVec2 half((max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f);
  const float r = std::min({rounding, half.x, half.y});
  if (r <= 0) return false;
  // One pixel past the edge, so that the outer half of the smoothed edge is drawn too.
  constexpr float kMargin = 1.0f;
  list->AddCallback(switchToRounded, nullptr);
  list->PrimReserve(4 * 6, 4 * 4);
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float sy : {-1.0f, 1.0f}) {
      const ImVec2 arc(centre.x + sx * (half.x - r), centre.y + sy * (half.y - r));
      const ImVec2 inner = centre,
                   outer(centre.x + sx * (half.x + kMargin), centre.y + sy * (half.y + kMargin));
      auto corner = [&](float x, float y) { return ImVec2((x - arc.x) * sx / r, (y - arc.y) * sy / r); };
      const ImVec2 a(inner.x, inner.y), b(outer.x, inner.y), c(outer.x, outer.y), d(inner.x, outer.y);
      list->PrimQuadUV(a, b, c, d, corner(a.x, a.y), corner(b.x, b.y), corner(c.x, c.y), corner(d.x, d.y),
                       color);
    }
  }
  list->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
  return true;
}

}  // namespace tw::gl::flat_fill
