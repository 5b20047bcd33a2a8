/*
 * Works out which layers show on each chunk's ground, and unpacks such a mask into a list of layer
 * indices. A chunk's bounds are widened to whole grid points, since interpolation reads the points
 * on both sides.
 */
#include "platform/render/terrain_layers.h"

#include <algorithm>
#include <cmath>

namespace platform::gfx {

std::vector<std::uint8_t> ChunkLayerMasks(const std::vector<Vec4>& weights, int n, const Vec3& size,
                                          const std::vector<MeshRange>& chunks) {
  // Starts as layer 0 for each chunk, which is also the answer when the grid or size does not fit.
  std::vector<std::uint8_t> masks(chunks.size(), 1);
  if (n < 2 || weights.size() != static_cast<std::size_t>(n) * n || size.x <= 0 || size.z <= 0) return masks;
  // The grid index a local coordinate falls on, and the texels either side of it.
  auto span = [&](float lo, float hi, float extent, int& first, int& last) {
    first = std::clamp(static_cast<int>(std::floor(std::clamp(lo / extent, 0.0f, 1.0f) * (n - 1))), 0, n - 1);
    last = std::clamp(static_cast<int>(std::ceil(std::clamp(hi / extent, 0.0f, 1.0f) * (n - 1))), 0, n - 1);
  };
  for (std::size_t c = 0; c < chunks.size(); ++c) {
    int x0, x1, z0, z1;
    span(chunks[c].lo.x, chunks[c].hi.x, size.x, x0, x1);
    span(chunks[c].lo.z, chunks[c].hi.z, size.z, z0, z1);
    std::uint8_t mask = 0;
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        const Vec4& w = weights[static_cast<std::size_t>(z) * n + x];
        // Rounds as an 8-bit store does: 0.001 gives 0.755 and counts as none, 0.002 gives 1.01
        // and sets the bit.
        for (int i = 0; i < 4; ++i)
          if (std::clamp(w[i], 0.0f, 1.0f) * 255.0f + 0.5f >= 1.0f) mask |= static_cast<std::uint8_t>(1u << i);
      }
    masks[c] = mask ? mask : 1;
  }
  return masks;
}

LayerSlots SlotsOf(std::uint8_t mask) {
  // Mask 0b1010 gives layer {1, 3, 0, 0} and count 2.
  LayerSlots slots;
  for (int i = 0; i < 4; ++i)
    if (mask & (1u << i)) slots.layer[slots.count++] = i;
  if (slots.count == 0) slots.count = 1;  // layer 0
  return slots;
}

}  // namespace platform::gfx
