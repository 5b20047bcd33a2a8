#pragma once
// An offscreen framebuffer: colour plus depth, optionally multisampled. A single-sampled
// target's colour is a texture that can be drawn from (render textures, the resolved view).
#include "platform/render/base/gl_handles.h"

namespace platform::gfx {

class RenderTarget {
 public:
  // Rebuilds only when something changed. Throws std::runtime_error if the driver refuses it.
  void Ensure(int width, int height, int samples);
  GLuint Framebuffer() const { return framebuffer_.Id(); }
  GLuint ColorTexture() const { return color_texture_.Id(); }  // 0 when multisampled
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Samples() const { return samples_; }
  void Release();

 private:
  GlFramebuffer framebuffer_;
  GlTexture color_texture_;
  GlRenderbuffer color_buffer_;
  GlRenderbuffer depth_buffer_;
  int width_ = 0, height_ = 0, samples_ = -1;
};

// Copies colour from one framebuffer to another, scaling with linear filtering
// (a multisampled source must be copied at its own size).
void BlitColor(GLuint from, int from_w, int from_h, GLuint to, int to_w, int to_h);

}  // namespace platform::gfx
