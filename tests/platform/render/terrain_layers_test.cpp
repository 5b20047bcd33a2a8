#include <gtest/gtest.h>

#include "platform/render/terrain_layers.h"

namespace platform::gfx {
namespace {

// 40 x 40 m of ground in 4 x 4 chunks of 10 m, weights on a 5 x 5 grid (a point every 10 m).
std::vector<MeshRange> Chunks() {
  std::vector<MeshRange> chunks;
  for (int z = 0; z < 4; ++z)
    for (int x = 0; x < 4; ++x) {
      MeshRange c;
      c.lo = Vec3(10.0f * x, 0, 10.0f * z);
      c.hi = Vec3(10.0f * (x + 1), 3, 10.0f * (z + 1));
      chunks.push_back(c);
    }
  return chunks;
}

TEST(TerrainLayers, ChunksTakeTheLayersOfTheWeightPointsTheyRead) {
  const int n = 5;
  std::vector<Vec4> weights(n * n, Vec4(1, 0, 0, 0));
  auto at = [&](int x, int z) -> Vec4& { return weights[z * n + x]; };
  at(2, 2) = Vec4(0.5f, 0, 0.5f, 0);     // rock at the centre point: the four chunks around it
  at(0, 0) = Vec4(0.999f, 0, 0, 0.001f);  // stored as 0 in the weight texture: no layer
  at(4, 4) = Vec4(0.996f, 0.004f, 0, 0);  // stored as 1: a layer, however faint
  const std::vector<std::uint8_t> masks = ChunkLayerMasks(weights, n, {40, 3, 40}, Chunks());
  ASSERT_EQ(masks.size(), 16u);
  const std::uint8_t expected[16] = {1, 1, 1, 1,  //
                                     1, 5, 5, 1,  //
                                     1, 5, 5, 1,  //
                                     1, 1, 1, 3};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(masks[i], expected[i]) << "chunk " << i;
}

TEST(TerrainLayers, WithoutWeightsEveryChunkShowsLayerZero) {
  const std::vector<MeshRange> chunks = Chunks();
  for (const auto& [weights, n] : {std::pair{std::vector<Vec4>{}, 5}, std::pair{std::vector<Vec4>(24, Vec4(0, 1, 0, 0)), 5},
                                   std::pair{std::vector<Vec4>(25, Vec4(0.0f)), 5},
                                   std::pair{std::vector<Vec4>(1, Vec4(0, 1, 0, 0)), 1}}) {
    const std::vector<std::uint8_t> masks = ChunkLayerMasks(weights, n, {40, 3, 40}, chunks);
    ASSERT_EQ(masks.size(), chunks.size());
    for (std::uint8_t m : masks) EXPECT_EQ(m, 1);
  }
}

TEST(TerrainLayers, SlotsListTheLayersOfAMaskInOrder) {
  const LayerSlots some = SlotsOf(0b1010);
  EXPECT_EQ(some.count, 2);
  EXPECT_EQ(some.layer[0], 1);
  EXPECT_EQ(some.layer[1], 3);
  EXPECT_EQ(SlotsOf(0b1111).count, 4);
  const LayerSlots none = SlotsOf(0);
  EXPECT_EQ(none.count, 1);
  EXPECT_EQ(none.layer[0], 0);
}

}  // namespace
}  // namespace platform::gfx
