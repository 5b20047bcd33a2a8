/*
 * Checks how images become upload-ready mip levels, and that textures painted by background
 * workers match those painted directly. The first test uses tiny grey images whose texels can be
 * worked out by hand. The others take PrepareTexture's output for the procedural images as the
 * reference and compare it byte for byte with what Take returns, with and without workers. The
 * last one drops the builder both unused and after every texture was taken.
 */
#include <gtest/gtest.h>

#include "platform/render/base/builtin_textures.h"
#include "platform/render/base/procedural.h"

using namespace platform;
using platform::gfx::BuiltinTextures;
using platform::gfx::PreparedTexture;
using platform::gfx::PrepareTexture;

namespace {

// The grey list runs row by row from the top and must hold width * height values, as its length is
// not checked.
Image Pixels(int width, int height, const std::vector<std::uint8_t>& grey) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image.Pixel(x, y);
      p[0] = p[1] = p[2] = grey[static_cast<std::size_t>(y) * width + x];
      p[3] = 255;
    }
  return image;
}

}  // namespace

TEST(PrepareTexture, FlipsRowsForGlAndHalvesDownToOneTexel) {
  // Rows top first: 0 10 20 / 30 40 50.
  const Image image = Pixels(3, 2, {0, 10, 20, 30, 40, 50});
  const PreparedTexture mipped = PrepareTexture(image);
  EXPECT_TRUE(mipped.mipmaps);
  // Halving rounds down: 3 x 2 becomes 1 x 1 at once, so there are two levels.
  ASSERT_EQ(mipped.levels.size(), 2u);
  const Image& base = mipped.levels[0];
  EXPECT_EQ(base.Pixel(0, 0)[0], 30) << "the bottom row comes first";
  EXPECT_EQ(base.Pixel(2, 1)[0], 20);
  const Image& last = mipped.levels[1];
  ASSERT_EQ(last.width, 1);
  ASSERT_EQ(last.height, 1);
  // The block takes columns 0 and 1 of both rows: (30 + 40 + 0 + 10) / 4 = 20. The odd third
  // column is left out; averaging all six texels would give 25.
  EXPECT_EQ(last.Pixel(0, 0)[0], 20) << "the mean of the 2x2 block it covers";

  const PreparedTexture plain = PrepareTexture(image, false);
  EXPECT_FALSE(plain.mipmaps);
  ASSERT_EQ(plain.levels.size(), 1u);
  EXPECT_EQ(plain.levels[0].rgba, base.rgba);
  EXPECT_EQ(PrepareTexture(Pixels(1, 1, {7})).levels.size(), 1u);
}

TEST(BuiltinTextures, HandsOutWhatPaintingOnTheSpotWould) {
  const std::string_view names[] = {"asphalt", "metal", "ring"};
  // With no workers and with two, the texels must be the same, so the result cannot depend on
  // which thread painted them.
  for (int workers : {0, 2}) {
    BuiltinTextures builtins(workers);
    for (std::string_view name : names) {
      const auto taken = builtins.Take(name);
      ASSERT_TRUE(taken) << name << ", " << workers << " workers";
      const PreparedTexture direct = PrepareTexture(*MakeProceduralTexture(name));
      ASSERT_EQ(taken->levels.size(), direct.levels.size()) << name;
      for (std::size_t i = 0; i < direct.levels.size(); ++i) EXPECT_EQ(taken->levels[i].rgba, direct.levels[i].rgba) << name;
    }
    const auto again = builtins.Take("asphalt");
    ASSERT_TRUE(again) << "a second take paints it again";
    EXPECT_EQ(again->levels.front().rgba, PrepareTexture(*MakeProceduralTexture("asphalt")).levels.front().rgba);
    // An unknown name gives an empty result with either worker count.
    EXPECT_FALSE(builtins.Take("no-such-texture"));
  }
}

TEST(BuiltinTextures, FinishesOnlyWhatItBeganWhenDropped) {
  // Dropped at once, and after the workers went through every texture: neither hangs nor leaks.
  { BuiltinTextures builtins(3); }
  BuiltinTextures builtins(2);
  for (std::string_view name : ProceduralTextureNames()) ASSERT_TRUE(builtins.Take(name)) << name;
}
