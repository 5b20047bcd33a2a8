#pragma once
// Which of a terrain's layers paint each chunk. Most ground shows two or three of the four
// layers; a chunk drawn with only its own saves the texture lookups of the rest in every pixel.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/mesh_builder.h"

namespace platform::gfx {

// One bit per layer (bit i: layer i) for each chunk: the layers with any weight on the weight
// grid points the chunk's vertices read (their interpolation included). weights is an n x n
// grid over a terrain of size metres; chunks are in the terrain's own space. A weight that the
// 8-bit weight texture stores as 0 counts as none. Never 0: a chunk with no weight shows layer 0.
std::vector<std::uint8_t> ChunkLayerMasks(const std::vector<Vec4>& weights, int n, const Vec3& size,
                                          const std::vector<MeshRange>& chunks);

// The layers of a mask in order, and how many there are.
struct LayerSlots {
  std::array<int, 4> layer{0, 0, 0, 0};
  int count = 0;
};
LayerSlots SlotsOf(std::uint8_t mask);

}  // namespace platform::gfx
