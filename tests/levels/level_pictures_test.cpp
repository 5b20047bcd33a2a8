// A level's picture: played by the proof, then drawn from above with the route and the path
// driven. Hill 4 is a night level; its picture is drawn by day, so the road shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/image_decode.h"
#include "support/test_support.h"

namespace {

struct Counts {
  double luminance = 0.0;  // mean, 0..255
  int route = 0;           // yellow pixels
  int driven = 0;          // red pixels
};

// Below the caption band only.
Counts Look(const platform::Image& image, int caption_rows) {
  Counts out;
  double sum = 0.0;
  int n = 0;
  for (int y = caption_rows; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.Pixel(x, y);
      sum += 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
      ++n;
      if (p[0] > 200 && p[1] > 150 && p[2] < 90) ++out.route;
      if (p[0] > 170 && p[1] < 90 && p[2] < 90) ++out.driven;
    }
  out.luminance = n ? sum / n : 0.0;
  return out;
}

TEST(LevelPictures, ANightLevelIsDrawnByDayWithItsRouteAndThePathDriven) {
  testing_support::TempDir work;
  const auto dir = work.Path();
  testing_support::WriteFile(dir / "play.script", "prove-levels Hill Truck1 4 paths=" + (dir / "paths.jsonl").string() + "\n");
  const auto played = testing_support::RunGame(CARGOHAUL_PROOF_GAME, "--headless --data-dir " + (dir / "a").string() +
                                                                         " --script " + (dir / "play.script").string());
  ASSERT_EQ(played.status, 0) << played.output;
  testing_support::WriteFile(dir / "draw.script", "picture-levels " + (dir / "paths.jsonl").string() + " " +
                                                       (dir / "sheet.png").string() + "\n");
  // Mesa leaks a little at exit; the picture needs a window, drawn off screen.
  const auto drawn = testing_support::RunGame("LP_NUM_THREADS=2 ASAN_OPTIONS=detect_leaks=0 " CARGOHAUL_PROOF_GAME,
                                              "--data-dir " + (dir / "b").string() + " --script " +
                                                  (dir / "draw.script").string());
  ASSERT_EQ(drawn.status, 0) << drawn.output;

  const std::string png = testing_support::ReadFile(dir / "sheet.png");
  const auto image = platform::DecodeImage(
      std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()), platform::ImageLimits{4096, 4096});
  ASSERT_TRUE(image);
  EXPECT_GT(image->width, 200);
  EXPECT_GT(image->height, 100);
  const Counts seen = Look(*image, image->height / 8);
  // Drawn at night the tile stays near black (a mean of about 40); by day the snow is bright.
  EXPECT_GT(seen.luminance, 100.0);
  EXPECT_GT(seen.route, 100) << "the route is drawn";
  EXPECT_GT(seen.driven, 100) << "the path driven is drawn";
}

}  // namespace
