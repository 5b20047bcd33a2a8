/*
 * Copies an offscreen colour picture onto the bound framebuffer by drawing one triangle without
 * vertex data and filtering it in the fragment shader. Draw() picks one of two programs by the
 * view's sample count, since a multisample texture needs its own sampler type and gets no hardware
 * filtering. The caller binds the destination first; depth test, blending and culling stay off
 * afterwards.
 */
#include "platform/render/present_pass.h"

namespace platform::gfx {
namespace {

// Vertex numbers 0, 1 and 2 give p (0,0), (2,0) and (0,2), so the corners land at (-1,-1), (3,-1)
// and (-1,3): the triangle overhangs the screen and vUv runs from 0 to 1 across the visible part.
constexpr const char* kVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kPlain = R"(#version 330 core
uniform sampler2D uView;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uView, vUv).rgb, 1.0); }
)";

// Averages every sample of the four texels around the point, weighted bilinearly.
constexpr const char* kMultisampled = R"(#version 330 core
uniform sampler2DMS uView;
uniform ivec2 uSize;
uniform int uSamples;
in vec2 vUv;
out vec4 fragColor;
vec3 Texel(ivec2 p) {
  p = clamp(p, ivec2(0), uSize - 1);
  vec3 sum = vec3(0.0);
  for (int s = 0; s < uSamples; ++s) sum += texelFetch(uView, p, s).rgb;
  return sum / float(uSamples);
}
void main() {
  vec2 t = vUv * vec2(uSize) - 0.5;
  ivec2 i = ivec2(floor(t));
  vec2 f = fract(t);
  vec3 a = mix(Texel(i), Texel(i + ivec2(1, 0)), f.x);
  vec3 b = mix(Texel(i + ivec2(0, 1)), Texel(i + ivec2(1, 1)), f.x);
  fragColor = vec4(mix(a, b, f.y), 1.0);
}
)";

}  // namespace

// A core profile does not draw without a bound vertex array, so an empty one is kept.
PresentPass::PresentPass() : vao_(GlVertexArray::Create()) {}

void PresentPass::Draw(const RenderTarget& view, int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  if (view.Samples() > 0) {
    if (!multisampled_) multisampled_ = std::make_unique<ShaderProgram>("present multisampled", kVertex, kMultisampled);
    multisampled_->Use();
    multisampled_->Set("uView", 0);
    glUniform2i(multisampled_->Location("uSize"), view.Width(), view.Height());
    multisampled_->Set("uSamples", view.Samples());
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, view.ColorTexture());
  } else {
    if (!plain_) plain_ = std::make_unique<ShaderProgram>("present", kVertex, kPlain);
    plain_->Use();
    plain_->Set("uView", 0);
    glBindTexture(GL_TEXTURE_2D, view.ColorTexture());
  }
  glBindVertexArray(vao_.Id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace platform::gfx
