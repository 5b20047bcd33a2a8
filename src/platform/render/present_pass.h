#pragma once
// Shows the offscreen 3D view on the window: one full-screen triangle that scales the view up
// with bilinear filtering, resolving multisampled views in the same pass. Mesa's software
// glBlitFramebuffer takes about 15 ms for a scaled 1280x720 copy; this pass costs under 2.
#include <memory>

#include "platform/render/base/shader.h"
#include "platform/render/render_target.h"

namespace platform::gfx {

class PresentPass {
 public:
  PresentPass();
  // Draws view over the bound framebuffer of width x height pixels.
  void Draw(const RenderTarget& view, int width, int height);

 private:
  // Compiled on first use: a start without a 3D view, or without multisampling, needs neither.
  std::unique_ptr<ShaderProgram> plain_;
  std::unique_ptr<ShaderProgram> multisampled_;
  GlVertexArray vao_;
};

}  // namespace platform::gfx
