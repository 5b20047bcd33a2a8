/*
 * Wraps each kind of OpenGL object in one template, with a small traits struct per kind supplying
 * the create and delete calls. An id of zero means nothing is owned, which is the state after
 * default construction, after being moved from and after Reset. Separate traits give separate
 * types, so a buffer handle cannot be passed where a texture handle is expected.
 */
#pragma once
// Move-only owners of OpenGL object names. Each must be destroyed while its context is current;
// the renderer destroys them before the context.
#include <utility>

#include "platform/render/base/gl.h"

namespace platform::gfx {

template <class Traits>
class GlName {
 public:
  GlName() = default;
  // Needs a current context, unlike the default constructor, which makes no OpenGL call.
  static GlName Create() { return GlName(Traits::Create()); }
  GlName(GlName&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GlName& operator=(GlName&& other) noexcept {
    // Without this test a self-move would delete the object and leave the handle empty.
    if (this != &other) {
      Reset();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;
  ~GlName() { Reset(); }

  GLuint Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void Reset() {
    if (id_) Traits::Delete(id_);
    id_ = 0;
  }

 private:
  // Private, so outside code cannot wrap a raw id that another handle already owns and have it
  // deleted twice.
  explicit GlName(GLuint id) : id_(id) {}
  GLuint id_ = 0;
};

struct BufferTraits {
  // Starting from zero leaves the handle empty if the call fails and writes nothing.
  static GLuint Create() { GLuint id = 0; glGenBuffers(1, &id); return id; }
  static void Delete(GLuint id) { glDeleteBuffers(1, &id); }
};
struct VertexArrayTraits {
  static GLuint Create() { GLuint id = 0; glGenVertexArrays(1, &id); return id; }
  static void Delete(GLuint id) { glDeleteVertexArrays(1, &id); }
};
struct TextureTraits {
  static GLuint Create() { GLuint id = 0; glGenTextures(1, &id); return id; }
  static void Delete(GLuint id) { glDeleteTextures(1, &id); }
};
struct FramebufferTraits {
  static GLuint Create() { GLuint id = 0; glGenFramebuffers(1, &id); return id; }
  static void Delete(GLuint id) { glDeleteFramebuffers(1, &id); }
};
struct RenderbufferTraits {
  static GLuint Create() { GLuint id = 0; glGenRenderbuffers(1, &id); return id; }
  static void Delete(GLuint id) { glDeleteRenderbuffers(1, &id); }
};
struct ProgramTraits {
  static GLuint Create() { return glCreateProgram(); }
  static void Delete(GLuint id) { glDeleteProgram(id); }
};

using GlBuffer = GlName<BufferTraits>;
using GlVertexArray = GlName<VertexArrayTraits>;
using GlTexture = GlName<TextureTraits>;
using GlFramebuffer = GlName<FramebufferTraits>;
using GlRenderbuffer = GlName<RenderbufferTraits>;
using GlProgram = GlName<ProgramTraits>;

}  // namespace platform::gfx
