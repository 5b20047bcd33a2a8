#pragma once
// A linked GLSL program with its uniform locations looked up once.
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/math.h"
#include "platform/render/base/gl_handles.h"

namespace platform::gfx {

// A shader that does not compile or link; the message names the program and carries the
// driver's log. Our shaders are built in, so this is a programming error.
struct ShaderError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ShaderProgram {
 public:
  ShaderProgram() = default;
  // Throws ShaderError.
  ShaderProgram(std::string name, std::string_view vertex_source, std::string_view fragment_source);

  void Use() const { glUseProgram(program_.Id()); }
  GLuint Id() const { return program_.Id(); }
  // -1 for a uniform the compiler dropped; setting it is then a no-op, as GL defines.
  GLint Location(const char* uniform);

  void Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
  void Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
  void Set(const char* uniform, const Vec2& v) { glUniform2f(Location(uniform), v.x, v.y); }
  void Set(const char* uniform, const Vec3& v) { glUniform3f(Location(uniform), v.x, v.y, v.z); }
  void Set(const char* uniform, const Vec4& v) { glUniform4f(Location(uniform), v.x, v.y, v.z, v.w); }
  void Set(const char* uniform, const Mat4& m);

 private:
  std::string name_;
  GlProgram program_;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace platform::gfx
