#pragma once
// Which point and spot lights each draw takes. Once a frame Gather() reads the scene's lights;
// per view SetView() keeps those whose range reaches into the view, nearest the eye first;
// per draw Bind() gives the shader up to kMaxLightsPerDraw of them that reach the draw's box.
// A draw's lights are uniforms of the same draw call, so lights never add draw calls.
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
  Vec3 colour{0.0f};          // colour times intensity
  Vec3 direction{0, 0, 1};    // where a spot points
  float cos_outer = -2.0f;    // a point light's "cone" holds every direction
  float cos_inner = -1.5f;
};

class LightSelection {
 public:
  void Gather(const Engine& engine);
  void SetView(const Mat4& view_proj, const Vec3& eye);
  // Lights reaching into the current view.
  int ViewLightCount() const { return static_cast<int>(view_.size()); }
  int FrameLightCount() const { return static_cast<int>(lights_.size()); }
  // The lights for a draw covering the world box lo..hi, uploaded into program (which must be
  // in use and compiled with local lights) unless it holds them already.
  void Bind(ShaderProgram& program, const Vec3& lo, const Vec3& hi);
  // Every light of the view, for a draw without a box (particles spread over a view).
  void BindAll(ShaderProgram& program);

 private:
  void Upload(ShaderProgram& program, const std::array<int, kMaxLightsPerDraw>& chosen, int count);

  std::vector<FrameLight> lights_;
  std::vector<int> view_;  // indices into lights_, nearest the eye first
  struct Uploaded {
    std::array<int, kMaxLightsPerDraw> chosen{};
    int count = -1;
  };
  std::unordered_map<GLuint, Uploaded> uploaded_;  // by program
};

}  // namespace platform::gfx
