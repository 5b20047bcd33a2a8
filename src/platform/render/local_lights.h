#pragma once
// Which point and spot lights each draw takes. Once a frame Gather() reads the scene's lights;
// per view SetView() keeps those whose range reaches into the view, nearest the eye first; per
// draw Choose() picks up to kMaxLightsPerDraw of them that reach the draw's world box, and
// Upload() gives them to the draw's shader. The lights are uniforms of the same draw call, so
// they never add draws; the shader is compiled for the draw's light count (1, 2, 4 or 8) so the
// software rasteriser runs a fixed, unrolled loop.
#include <array>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/base/shader.h"
#include "platform/render/lights.h"

namespace platform {
class Engine;
}

namespace platform::gfx {

struct FrameLight {
  Vec3 position{0.0f};
  float range = 1.0f;
  Vec3 colour{0.0f};        // colour times intensity
  Vec3 direction{0, 0, 1};  // where a spot points
  // The cone's fade as scale and offset of the cosine to the light's axis (clamped 0..1 after);
  // a point light is scale 0, offset 1: full strength every way.
  float cone_scale = 0.0f;
  float cone_offset = 1.0f;
};

// The shader light count that serves n lights: 0, 1, 2, 4 or 8.
int LightSlots(int n);

class LightSelection {
 public:
  void Gather(const Engine& engine);
  void SetView(const Mat4& view_proj, const Vec3& eye);
  int ViewLightCount() const { return static_cast<int>(view_.size()); }
  int FrameLightCount() const { return static_cast<int>(lights_.size()); }
  // Picks the lights for a draw covering the world box lo..hi; returns LightSlots() of them.
  int Choose(const Vec3& lo, const Vec3& hi);
  // Picks the view's nearest lights, for draws spread over the whole view (particles).
  int ChooseNearest();
  // Gives the picked lights (padded with dark ones to its slots) to program, in use, unless it
  // holds them already.
  void Upload(ShaderProgram& program);
  // The lights picked last, as indices in gathering order; for tests.
  std::vector<int> Chosen() const { return {chosen_.begin(), chosen_.begin() + count_}; }

 private:
  std::vector<FrameLight> lights_;
  std::vector<int> view_;  // indices into lights_, nearest the eye first
  std::array<int, kMaxLightsPerDraw> chosen_{};
  int count_ = 0;
  struct Held {
    std::array<int, kMaxLightsPerDraw> chosen{};
    int count = -1;
  };
  std::unordered_map<GLuint, Held> held_;  // by program
};

}  // namespace platform::gfx
