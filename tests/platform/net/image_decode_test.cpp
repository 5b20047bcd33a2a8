/*
 * Checks that PNG bytes decode to RGBA pixels and that broken input or a picture over the size
 * limits gives null. The pictures come from MakePng.
 */
#include <gtest/gtest.h>

#include "platform/net/https_test_server.h"
#include "platform/net/image_decode.h"

namespace {

// The span points into the string, so the string must outlive it; the tests keep theirs in named
// variables.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(ImageDecode, DecodesToRgba) {
  const std::string png = testing_support::MakePng(3, 2);
  auto image = platform::DecodeImage(Bytes(png));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  ASSERT_EQ(image->rgba.size(), 3u * 2u * 4u);
  // Bytes 1 and 3 are green and alpha of the first pixel: 40 from the default colour, and opaque.
  EXPECT_EQ(image->rgba[1], 40);
  EXPECT_EQ(image->rgba[3], 255);
}

TEST(ImageDecode, AnythingElseIsNoImage) {
  const std::string png = testing_support::MakePng(16, 16);
  const std::string cases[] = {
      "",
      "not a picture at all",
      png.substr(0, png.size() / 2),  // truncated
      png.substr(0, 30),              // header only
      std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\xff'),
  };
  for (const auto& bytes : cases) EXPECT_EQ(platform::DecodeImage(Bytes(bytes)), nullptr) << bytes.size();
}

TEST(ImageDecode, RefusesPicturesBeyondTheLimits) {
  const std::string png = testing_support::MakePng(40, 20);
  // The limits are inclusive: 40 by 20 passes at exactly that size and fails when either side is
  // one pixel less.
  EXPECT_NE(platform::DecodeImage(Bytes(png), {40, 20}), nullptr);
  EXPECT_EQ(platform::DecodeImage(Bytes(png), {39, 20}), nullptr);
  EXPECT_EQ(platform::DecodeImage(Bytes(png), {40, 19}), nullptr);
}

}  // namespace
