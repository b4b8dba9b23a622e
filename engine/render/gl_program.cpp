// Compiling and linking GLSL programs.
#include "engine/render/internal/gl_program.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace tw::gl {

namespace {

// The caller owns the shader returned. On failure the shader is deleted, 0 comes back and `error`
// names the stage and holds the driver's log.
GLuint compile(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed character, so log.data() is a terminated string even when the driver
  // reports a length of 0.
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::build(const char* vertexSource, const char* fragmentSource, std::string& error,
                    std::initializer_list<AttributeSlot> slots) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return false;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  // Slots take effect at the link, so they are bound before glLinkProgram.
  for (const AttributeSlot& a : slots) glBindAttribLocation(id_, a.slot, a.name);
  glLinkProgram(id_);
  // Still attached, the shaders are just marked here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok) return true;
  GLint length = 0;
  glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
  glGetProgramInfoLog(id_, length, nullptr, log.data());
  error = std::string("link: ") + log.data();
  glDeleteProgram(id_);
  id_ = 0;
  return false;
}

// Asks GL once for a name and keeps the answer, -1 for an unknown name included; GL ignores a
// uniform set at -1.
GLint Program::location(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  const GLint loc = glGetUniformLocation(id_, name);
  locations_.emplace(name, loc);
  return loc;
}

// GL writes to the program in use, so this one must be current. glm stores matrices by column,
// hence GL_FALSE.
void Program::set(const char* name, const glm::mat3& m) {
  glUniformMatrix3fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}

void Program::set(const char* name, const glm::mat4& m) {
  glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace tw::gl
