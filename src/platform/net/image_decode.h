#pragma once
// Decoding pictures from outside data. It never crashes: bytes that are no picture, a
// truncated file, or a picture beyond the limits give "no image" (nullptr).
#include <cstdint>
#include <memory>
#include <span>

#include "platform/render/base/image.h"

namespace platform {

struct ImageLimits {
  int max_width = 2048;
  int max_height = 2048;
};

// 8-bit RGBA, rows top to bottom; nullptr when the bytes are no picture we accept.
std::shared_ptr<const Image> DecodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});

}  // namespace platform
