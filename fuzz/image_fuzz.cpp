// Ad pictures come from a server: any bytes must decode to a picture within the limits or to
// "no image", never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/net/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image = platform::DecodeImage({data, size}, {256, 256});
  if (image) {
    if (image->width > 256 || image->height > 256 ||
        image->rgba.size() != static_cast<std::size_t>(image->width) * image->height * 4)
      std::abort();
  }
  return 0;
}
