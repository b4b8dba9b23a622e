// A linked GLSL program with its uniform locations looked up by name once. Private to
// engine/render.
#pragma once

#include <glm/glm.hpp>
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "engine/render/internal/gl.h"

namespace tw::gl {

class Program {
 public:
  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  // An input of the vertex shader put on a given attribute slot before linking.
  struct AttributeSlot {
    const char* name;
    GLuint slot;
  };

  // Compiles and links; on failure returns false with the driver's log in `error`.
  bool build(const char* vertexSource, const char* fragmentSource, std::string& error,
             std::initializer_list<AttributeSlot> slots = {});
  void use() const { glUseProgram(id_); }
  GLuint id() const { return id_; }

  GLint location(const char* name);
  void set(const char* name, float v) { glUniform1f(location(name), v); }
  void set(const char* name, int v) { glUniform1i(location(name), v); }
  void set(const char* name, glm::vec2 v) { glUniform2f(location(name), v.x, v.y); }
  void set(const char* name, glm::vec3 v) { glUniform3f(location(name), v.x, v.y, v.z); }
  void set(const char* name, glm::vec4 v) { glUniform4f(location(name), v.x, v.y, v.z, v.w); }
  void set(const char* name, const glm::mat3& m);
  void set(const char* name, const glm::mat4& m);

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace tw::gl
