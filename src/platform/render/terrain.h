#pragma once
// Terrain: a height field from the object's origin across size.x by size.z metres, up to size.y
// high. Heights are given (resolution x resolution values 0..1, rows along +Z) or generated
// from a seed. Up to four layers paint it, each with one diffuse texture; a layer covers the
// ground from its fromHeight (0..1 of size.y) upwards, so later layers lie over earlier ones.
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

  Vec3 size{200.0f, 20.0f, 200.0f};
  int resolution = 129;
  int seed = 1;
  float roughness = 0.5f;        // generated terrain: 0 gentle .. 1 rugged
  std::vector<float> heights;    // empty: generated
  std::vector<TerrainLayer> layers{TerrainLayer{}};

  // The heights in use (given or generated), resolution x resolution values 0..1.
  // Given heights of the wrong count are a scene fault: reported once, and the ground is flat.
  const std::vector<float>& Samples() const;
  // The surface height (object-local metres) at local x, z, interpolated; clamps at the edges.
  float HeightAt(float local_x, float local_z) const;
  // Changes whenever Samples() would return other values.
  std::uint64_t ShapeKey() const;

 private:
  mutable std::vector<float> cache_;
  mutable std::uint64_t cache_key_ = 0;
};

template <>
struct FieldCodec<TerrainLayer> {
  static void Read(const Json& j, const FieldContext& context, TerrainLayer& out);
  static Json Write(const TerrainLayer& v);
};

}  // namespace platform
