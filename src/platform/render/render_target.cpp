/*
 * Holds an offscreen picture to draw into: a colour texture that can be sampled afterwards and a
 * depth buffer that cannot. Ensure() builds it for a size and sample count and is cheap to call
 * every frame, because it rebuilds only when one of them changes.
 */
#include "platform/render/render_target.h"

#include <stdexcept>
#include <string>

namespace platform::gfx {

// A rebuild discards the old picture and leaves framebuffer 0 bound, so callers bind this one
// themselves afterwards. Width and height must be at least 1.
void RenderTarget::Ensure(int width, int height, int samples) {
  if (width == width_ && height == height_ && samples == samples_ && framebuffer_) return;
  Release();
  width_ = width;
  height_ = height;
  samples_ = samples;
  framebuffer_ = GlFramebuffer::Create();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
  color_texture_ = GlTexture::Create();
  if (samples > 0) {
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, color_texture_.Id());
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width, height, GL_TRUE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, color_texture_.Id(), 0);
  } else {
    glBindTexture(GL_TEXTURE_2D, color_texture_.Id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and without them the texture would count as
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_texture_.Id(), 0);
  }
  depth_buffer_ = GlRenderbuffer::Create();
  glBindRenderbuffer(GL_RENDERBUFFER, depth_buffer_.Id());
  // Colour and depth need the same sample count, or the framebuffer is incomplete.
  if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_buffer_.Id());
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    // Released before throwing, so a later Ensure() with the same size starts afresh.
    Release();
    throw std::runtime_error("offscreen framebuffer " + std::to_string(width) + "x" + std::to_string(height) + " with " +
                             std::to_string(samples) + " samples is incomplete (status 0x" + std::to_string(status) + ")");
  }
}

void RenderTarget::Release() {
  framebuffer_.Reset();
  color_texture_.Reset();
  depth_buffer_.Reset();
  width_ = height_ = 0;
  // Matches no real request, as 0 already means a plain texture.
  samples_ = -1;
}

}  // namespace platform::gfx
