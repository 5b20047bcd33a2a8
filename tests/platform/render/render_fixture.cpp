/*
 * Opens a real window renderer on a test engine, fills the scene with simple cameras, lights and
 * meshes, and measures the captured pixels. The Add helpers return the scene object, so a test can
 * fetch its component and alter it before the next capture.
 */
#include "render_fixture.h"

#include <set>

namespace render_testing {

using namespace platform;

RenderFixture::RenderFixture(int width, int height, bool visible) {
  WindowOptions options;
  options.width = width;
  options.height = height;
  // Without vsync, frames need not wait for a display refresh.
  options.vsync = false;
  options.max_fps = 0;
  options.hidden = !visible;
  renderer_ = &InstallWindowRenderer(engine(), options);
}

Image RenderFixture::Capture(int frames) {
  harness_.Frames(frames);
  return renderer_->Capture(engine());
}

SceneObject& RenderFixture::AddCamera(const Vec3& position, const Vec3& euler, const std::string& name) {
  SceneObject& o = engine().CreateObject(name);
  o.SetLocalPosition(position);
  o.SetLocalEulerAngles(euler);
  o.AddComponent<Camera>();
  return o;
}

SceneObject& RenderFixture::AddLight(const Vec3& euler, ShadowMode shadows) {
  SceneObject& o = engine().CreateObject("Sun");
  o.SetLocalEulerAngles(euler);
  auto& light = o.AddComponent<DirectionalLight>();
  light.shadows = shadows;
  light.color = Color(1.0f);
  return o;
}

SceneObject& RenderFixture::AddMesh(MeshKind kind, const Vec3& position, const Vec3& size, const Color& color,
                                    const std::string& name) {
  SceneObject& o = engine().CreateObject(name);
  o.SetLocalPosition(position);
  auto& mesh = o.AddComponent<MeshRenderer>();
  mesh.mesh = kind;
  mesh.size = size;
  mesh.color = color;
  // No highlights, so a measured colour depends less on where the camera stands.
  mesh.specular = 0.0f;
  return o;
}

Color MeanColor(const Image& image, int x, int y, int radius) {
  Color sum(0.0f);
  int n = 0;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const int px = x + dx, py = y + dy;
      // Pixels off the image are left out of both sum and count: radius 2 around (0, 0) averages 9
      // pixels, not 25.
      if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
      sum += image.At(px, py);
      ++n;
    }
  // A square wholly off the image gives zero instead of a division by zero, so a point out of view
  // reads as black.
  return n ? sum / static_cast<float>(n) : Color(0.0f);
}

float Brightness(const Image& image, int x, int y, int radius) {
  const Color c = MeanColor(image, x, y, radius);
  return (c.r + c.g + c.b) / 3.0f;
}

int DistinctColors(const Image& image) {
  std::set<int> colours;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const auto* p = image.Pixel(x, y);
      // Packs the top four bits of red, green and blue into one number: bytes 0x12, 0x34, 0x56
      // become 0x135. At most 4096 values can result, and alpha is ignored.
      colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
    }
  return static_cast<int>(colours.size());
}

}  // namespace render_testing
