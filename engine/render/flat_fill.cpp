// The overlay's flat fills without the atlas.
#include "engine/render/internal/flat_fill.h"

#include <imgui.h>

#include "engine/render/internal/gl.h"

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
  GLuint program = 0;
  GLint projection = -1;
  bool tried = false;  // to build the program, on the first fill
};
State gState;

GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  glDeleteShader(shader);
  return 0;
}

// On the back end's attribute slots, so that its vertex layout feeds this program as it is.
GLuint buildProgram(GLint positionSlot, GLint colorSlot) {
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertex);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragment);
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, static_cast<GLuint>(positionSlot), "Position");
    glBindAttribLocation(program, static_cast<GLuint>(colorSlot), "Color");
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      glDeleteProgram(program);
      program = 0;
    }
  }
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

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
      gState.program = buildProgram(position, color);
      if (gState.program) gState.projection = glGetUniformLocation(gState.program, "ProjMtx");
    }
  }
  if (!gState.program || backendProjection < 0) {
    glBindSampler(0, gState.sampler);
    return;
  }
  GLfloat projection[16];
  glGetUniformfv(backendProgram, backendProjection, projection);
  glUseProgram(gState.program);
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
  if (gState.program) glDeleteProgram(gState.program);
  gState = State{};
}

void begin(ImDrawList* list) {
  if (gState.sampler) list->AddCallback(switchToFlat, nullptr);
}

void end(ImDrawList* list) {
  if (gState.sampler) list->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

}  // namespace tw::gl::flat_fill
