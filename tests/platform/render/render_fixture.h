#pragma once
// An engine with a real window renderer (SDL's offscreen driver unless a display is set), a
// small scene built in code, and pixel reads of what it drew.
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/render/base/image.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/install.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "support/test_support.h"

namespace render_testing {

class RenderFixture {
 public:
  explicit RenderFixture(int width = 320, int height = 240, bool visible = false);
  platform::Engine& engine() { return harness_.engine(); }
  platform::RenderSystem& renderer() { return *renderer_; }
  testing_support::EngineHarness& harness() { return harness_; }

  // Runs frames, then draws once more and reads the window back.
  platform::Image Capture(int frames = 1);

  platform::SceneObject& AddCamera(const platform::Vec3& position, const platform::Vec3& euler_degrees,
                                   const std::string& name = "Camera");
  platform::SceneObject& AddLight(const platform::Vec3& euler_degrees, platform::ShadowMode shadows);
  platform::SceneObject& AddMesh(platform::MeshKind kind, const platform::Vec3& position, const platform::Vec3& size,
                                 const platform::Color& color, const std::string& name = "Mesh");

 private:
  testing_support::EngineHarness harness_;
  platform::RenderSystem* renderer_ = nullptr;
};

// Mean brightness (0..1, average of r, g, b) of a square of pixels around (x, y).
float Brightness(const platform::Image& image, int x, int y, int radius = 2);
platform::Color MeanColor(const platform::Image& image, int x, int y, int radius = 2);
// How many distinct colours (quantised to 4 bits per channel) an image has.
int DistinctColors(const platform::Image& image);

}  // namespace render_testing
