/*
 * Turns encoded picture bytes into an RGBA image through stb_image, checking the size before and
 * after the full decode.
 */
#include "platform/net/image_decode.h"

#include <climits>
#include <cstring>

#include <stb_image.h>

namespace platform {

std::shared_ptr<const Image> DecodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
  // stb_image takes the length as an int, so longer input is refused rather than cut.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  // Check the size from the header first, so a forged header cannot make us allocate gigabytes.
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) return nullptr;
  if (width <= 0 || height <= 0 || width > limits.max_width || height > limits.max_height) return nullptr;

  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
  if (!pixels) return nullptr;
  // Frees stb_image's buffer on every way out, also when allocating the copy throws.
  std::unique_ptr<stbi_uc, void (*)(void*)> owned(pixels, stbi_image_free);
  if (width <= 0 || height <= 0 || width > limits.max_width || height > limits.max_height) return nullptr;

  auto image = std::make_shared<Image>();
  image->width = width;
  image->height = height;
  // Widened before multiplying, so the product is not computed in int; 2048 by 2048 gives
  // 16,777,216 bytes.
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  image->rgba.assign(pixels, pixels + size);
  return image;
}

}  // namespace platform
