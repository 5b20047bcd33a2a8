/*
 * Compiles a vertex and a fragment shader, links them into one program and sets its uniforms by
 * name. A failed compile or link leaves the constructor as a ShaderError, so no half-built program
 * reaches a caller. The matrix Set goes through Location, which asks GL once per name. glUniform
 * calls write to the program in use, so Use() must come before Set.
 */
#include "platform/render/base/shader.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace platform::gfx {
namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // GL counts the terminator in the length and reports 0 when there is no log; one zeroed char at
  // least keeps text.data() a valid empty string.
  std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

GLuint Compile(const std::string& name, GLenum kind, std::string_view source) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.data();
  // The length is passed because a string_view need not end in a null.
  const GLint length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::string log = ShaderLog(shader);
    glDeleteShader(shader);
    throw ShaderError("shader '" + name + "' (" + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                      ") does not compile: " + log);
  }
  return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(std::string name, std::string_view vertex_source, std::string_view fragment_source)
    : name_(std::move(name)), program_(GlProgram::Create()) {
  const GLuint vs = Compile(name_, GL_VERTEX_SHADER, vertex_source);
  GLuint fs = 0;
  try {
    fs = Compile(name_, GL_FRAGMENT_SHADER, fragment_source);
  } catch (...) {
    // vs is a bare id that no destructor frees, unlike program_, a finished member that is
    // destroyed when the constructor throws.
    glDeleteShader(vs);
    throw;
  }
  glAttachShader(program_.Id(), vs);
  glAttachShader(program_.Id(), fs);
  glLinkProgram(program_.Id());
  // Attached shaders are only marked for deletion here; GL keeps them until the program lets go of
  // them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_.Id(), GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program_.Id(), GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(program_.Id(), static_cast<GLsizei>(text.size()), nullptr, text.data());
    throw ShaderError("shader '" + name_ + "' does not link: " + std::string(text.data()));
  }
}

GLint ShaderProgram::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  const GLint location = glGetUniformLocation(program_.Id(), uniform);
  // A -1 is stored too, so a dropped uniform is not looked up again on every Set.
  locations_.emplace(uniform, location);
  return location;
}

void ShaderProgram::Set(const char* uniform, const Mat4& m) {
  // No transpose: glm stores matrices by column, as GL expects.
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace platform::gfx
