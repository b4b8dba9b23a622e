// The overlay's flat fills without the atlas.
#include "engine/render/internal/flat_fill.h"

#include <imgui.h>

#include <memory>
#include <string>

#include "engine/render/internal/gl.h"
#include "engine/render/internal/gl_program.h"

namespace tw::gl::flat_fill {

namespace {

constexpr const char* kVertex = R"(#version 330 core
uniform mat4 ProjMtx;
in vec2 Position;
in vec4 Color;
out vec4 vColor;
void main() {
  vColor = Color;
  gl_Position = ProjMtx * vec4(Position, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

struct State {
  GLuint sampler = 0;
  std::unique_ptr<Program> program;  // null until built, and when it cannot be
  GLint projection = -1;
  bool tried = false;  // to build the program, on the first fill
};
State gState;

void switchToFlat(const ImDrawList*, const ImDrawCmd*) {
  GLint backend = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &backend);
  const auto backendProgram = static_cast<GLuint>(backend);
  const GLint backendProjection = backend ? glGetUniformLocation(backendProgram, "ProjMtx") : -1;
  if (!gState.tried) {
    gState.tried = true;
    const GLint position = backend ? glGetAttribLocation(backendProgram, "Position") : -1;
    const GLint color = backend ? glGetAttribLocation(backendProgram, "Color") : -1;
    if (position >= 0 && color >= 0 && backendProjection >= 0) {
      // On the back end's attribute slots, so that its vertex layout feeds this program as it is.
      auto program = std::make_unique<Program>();
      std::string why;
      if (program->build(
              kVertex, kFragment, why,
              {{"Position", static_cast<GLuint>(position)}, {"Color", static_cast<GLuint>(color)}})) {
        gState.projection = program->location("ProjMtx");
        gState.program = std::move(program);
      }
    }
  }
  if (!gState.program || backendProjection < 0) {
    glBindSampler(0, gState.sampler);
    return;
  }
  GLfloat projection[16];
  glGetUniformfv(backendProgram, backendProjection, projection);
  gState.program->use();
  glUniformMatrix4fv(gState.projection, 1, GL_FALSE, projection);
}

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
  gState = State{};  // the program goes with it
}

void begin(ImDrawList* list) {
  if (gState.sampler) list->AddCallback(switchToFlat, nullptr);
}

void end(ImDrawList* list) {
  if (gState.sampler) list->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

}  // namespace tw::gl::flat_fill
