#pragma once
// Shows the offscreen 3D view on the window: one full-screen triangle that scales the view up
// with bilinear filtering, resolving multisampled views in the same pass. Mesa's software
// glBlitFramebuffer takes about 15 ms for a scaled 1280x720 copy; this pass costs under 2.
#include "platform/render/base/shader.h"
#include "platform/render/render_target.h"

namespace platform::gfx {

class PresentPass {
 public:
  PresentPass();
  // Draws view over the bound framebuffer of width x height pixels.
  void Draw(const RenderTarget& view, int width, int height);

 private:
  ShaderProgram plain_;
  ShaderProgram multisampled_;
  GlVertexArray vao_;
};

}  // namespace platform::gfx
