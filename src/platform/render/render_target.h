#pragma once
// An offscreen framebuffer: colour plus depth, optionally multisampled. The colour is a
// texture (GL_TEXTURE_2D_MULTISAMPLE when multisampled) that later passes read.
#include "platform/render/base/gl_handles.h"

namespace platform::gfx {

class RenderTarget {
 public:
  // Rebuilds only when something changed. Throws std::runtime_error if the driver refuses it.
  void Ensure(int width, int height, int samples);
  GLuint Framebuffer() const { return framebuffer_.Id(); }
  GLuint ColorTexture() const { return color_texture_.Id(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Samples() const { return samples_; }
  void Release();

 private:
  GlFramebuffer framebuffer_;
  GlTexture color_texture_;
  GlRenderbuffer depth_buffer_;
  int width_ = 0, height_ = 0, samples_ = -1;
};

}  // namespace platform::gfx
