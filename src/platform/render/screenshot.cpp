/*
 * Copies the framebuffer into an image, writes images as PNG files, and passes whole screenshot
 * requests on to the engine's RenderSystem.
 */
#include "platform/render/screenshot.h"

#include <algorithm>

#include <stb_image_write.h>

#include "platform/engine/engine.h"
#include "platform/render/base/gl.h"
#include "platform/render/render_system.h"

namespace platform {

Image ReadFramebuffer(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  Image image(width, height);
  std::vector<std::uint8_t> rows(image.rgba.size());
  // Rows are packed without padding, as the stride below assumes. The setting stays in the GL
  // context afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glFinish();
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL reads bottom row first.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  // With height 3, image row 0 comes from rows 2, row 1 from 1 and row 2 from 0.
  for (int y = 0; y < height; ++y)
    std::copy_n(&rows[static_cast<std::size_t>(height - 1 - y) * stride], stride, &image.rgba[static_cast<std::size_t>(y) * stride]);
  // Index 3 is the first pixel's alpha; blending can leave other values there.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

bool WritePng(const Image& image, const std::filesystem::path& file, std::string* error) {
  if (!image.Valid()) {
    if (error) *error = "empty image";
    return false;
  }
  // Alpha is dropped: the pixel at rgba index 4 lands at rgb index 3.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
  for (std::size_t i = 0, j = 0; i < image.rgba.size(); i += 4, j += 3) std::copy_n(&image.rgba[i], 3, &rgb[j]);
  if (!stbi_write_png(file.c_str(), image.width, image.height, 3, rgb.data(), image.width * 3)) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

bool SaveScreenshot(Engine& engine, const std::filesystem::path& file, std::string* error) {
  auto* renderer = engine.GetSystem<RenderSystem>();
  if (!renderer) {
    if (error) *error = "no window renderer in this run (headless), so there is no framebuffer to capture";
    return false;
  }
  return renderer->SaveScreenshot(engine, file, error);
}

}  // namespace platform
