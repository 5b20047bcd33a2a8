#pragma once
// Terrain: a height field from the object's origin across size.x by size.z metres, up to size.y
// high. Heights are given (resolution x resolution values 0..1, rows along +Z) or generated
// from a seed. Up to four layers paint it, each with one diffuse texture (game code may swap
// them: SetLayerTexture). The layers blend by weights that the terrain data holds: weights
// gives, for weightResolution x weightResolution points spread over the terrain (rows along
// +Z), one weight per layer in layer order. Without weights a layer covers the ground from its
// fromHeight (0..1 of size.y) upwards, so later layers lie over earlier ones.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"

namespace platform {

struct TerrainLayer {
  std::string texture = "grass";
  float tileSize = 10.0f;    // metres per texture repeat
  float fromHeight = 0.0f;   // 0..1 of the terrain height
};

class Terrain : public Component {
 public:
  static constexpr int kMaxLayers = 4;
  static constexpr int kMaxResolution = 2049;  // samples per side; more is a scene fault

  Vec3 size{200.0f, 20.0f, 200.0f};
  int resolution = 129;
  int seed = 1;
  float roughness = 0.5f;        // generated terrain: 0 gentle .. 1 rugged
  std::vector<float> heights;    // empty: generated
  std::vector<TerrainLayer> layers{TerrainLayer{}};
  int weightResolution = 0;   // 0: layers by height
  std::vector<float> weights;  // weightResolution² × layer count, each point's summing to about 1

  int LayerCount() const { return static_cast<int>(layers.size()); }
  // The diffuse texture of a layer, by texture name. A layer outside 0..LayerCount()-1 is
  // logged and changes nothing (false).
  bool SetLayerTexture(int layer, std::string texture);
  const std::string& LayerTexture(int layer) const;

  // The resolution in use: resolution within 2..kMaxResolution.
  int SampleResolution() const;
  // The heights in use (given or generated), SampleResolution()² values 0..1.
  // Given heights of the wrong count are a scene fault: reported once, and the ground is flat.
  const std::vector<float>& Samples() const;
  // The surface height (object-local metres) at local x, z, interpolated; clamps at the edges.
  float HeightAt(float local_x, float local_z) const;
  // Changes whenever Samples() would return other values.
  std::uint64_t ShapeKey() const;

  // The blend weights in use, four per point (layers past the count weigh 0), normalised, on a
  // resolution x resolution grid (WeightResolution()). Weights of the wrong count are a scene
  // fault: reported once, and the layers go by height.
  const std::vector<Vec4>& Weights() const;
  int WeightResolution() const;
  // The weights at local x, z, interpolated between the grid's points.
  Vec4 WeightsAt(float local_x, float local_z) const;
  // Changes whenever Weights() would return other values.
  std::uint64_t WeightsKey() const;

 private:
  mutable std::vector<float> cache_;
  mutable std::uint64_t cache_key_ = 0;
  mutable std::vector<Vec4> weight_cache_;
  mutable int weight_cache_resolution_ = 0;
  mutable std::uint64_t weight_cache_key_ = 0;
};

template <>
struct FieldCodec<TerrainLayer> {
  static void Read(JsonView j, const FieldContext& context, TerrainLayer& out);
  static Json Write(const TerrainLayer& v);
};

}  // namespace platform
