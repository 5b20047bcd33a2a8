#include "platform/render/render_target.h"

#include <stdexcept>
#include <string>

namespace platform::gfx {

void RenderTarget::Ensure(int width, int height, int samples) {
  if (width == width_ && height == height_ && samples == samples_ && framebuffer_) return;
  Release();
  width_ = width;
  height_ = height;
  samples_ = samples;
  framebuffer_ = GlFramebuffer::Create();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
  if (samples > 0) {
    color_buffer_ = GlRenderbuffer::Create();
    glBindRenderbuffer(GL_RENDERBUFFER, color_buffer_.Id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_buffer_.Id());
  } else {
    color_texture_ = GlTexture::Create();
    glBindTexture(GL_TEXTURE_2D, color_texture_.Id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_texture_.Id(), 0);
  }
  depth_buffer_ = GlRenderbuffer::Create();
  glBindRenderbuffer(GL_RENDERBUFFER, depth_buffer_.Id());
  if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_buffer_.Id());
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Release();
    throw std::runtime_error("offscreen framebuffer " + std::to_string(width) + "x" + std::to_string(height) + " with " +
                             std::to_string(samples) + " samples is incomplete (status 0x" + std::to_string(status) + ")");
  }
}

void RenderTarget::Release() {
  framebuffer_.Reset();
  color_texture_.Reset();
  color_buffer_.Reset();
  depth_buffer_.Reset();
  width_ = height_ = 0;
  samples_ = -1;
}

void BlitColor(GLuint from, int from_w, int from_h, GLuint to, int to_w, int to_h) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  const bool same = from_w == to_w && from_h == to_h;
  glBlitFramebuffer(0, 0, from_w, from_h, 0, 0, to_w, to_h, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, to);
}

}  // namespace platform::gfx
