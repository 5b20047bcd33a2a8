#include "platform/render/terrain.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <stb_perlin.h>

#include "platform/engine/engine.h"

namespace platform {
namespace {

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 1099511628211ULL; }

std::vector<float> Generate(int n, int seed, float roughness) {
  std::vector<float> out(static_cast<std::size_t>(n) * n);
  const float z = static_cast<float>(seed % 1024) * 1.37f;
  const float gain = 0.35f + 0.3f * std::clamp(roughness, 0.0f, 1.0f);
  float lo = 1e9f, hi = -1e9f;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float v = stb_perlin_fbm_noise3(x * 4.0f / n, y * 4.0f / n, z, 2.0f, gain, 6);
      out[static_cast<std::size_t>(y) * n + x] = v;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  const float span = hi > lo ? hi - lo : 1.0f;
  for (float& v : out) v = (v - lo) / span;
  return out;
}

}  // namespace

std::uint64_t Terrain::ShapeKey() const {
  std::uint64_t h = 1469598103934665603ULL;
  h = Mix(h, static_cast<std::uint64_t>(resolution));
  h = Mix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)));
  h = Mix(h, std::hash<float>{}(roughness));
  h = Mix(h, heights.size());
  for (float v : heights) h = Mix(h, std::hash<float>{}(v));
  return h | 1;  // never 0, the empty cache's key
}

const std::vector<float>& Terrain::Samples() const {
  const std::uint64_t key = ShapeKey();
  if (key == cache_key_) return cache_;
  const int n = std::max(resolution, 2);
  const std::size_t count = static_cast<std::size_t>(n) * n;
  if (heights.empty()) {
    cache_ = Generate(n, seed, roughness);
  } else if (heights.size() == count && resolution >= 2) {
    cache_.resize(count);
    std::transform(heights.begin(), heights.end(), cache_.begin(), [](float v) { return std::clamp(v, 0.0f, 1.0f); });
  } else {
    GetEngine().Log().Error("Terrain " + Object().Path() + ": heights has " + std::to_string(heights.size()) +
                            " values, resolution " + std::to_string(resolution) + " needs " + std::to_string(count) +
                            "; drawing it flat");
    cache_.assign(count, 0.0f);
  }
  cache_key_ = key;
  return cache_;
}

float Terrain::HeightAt(float local_x, float local_z) const {
  const auto& h = Samples();
  const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(h.size()))));
  if (n < 2) return 0.0f;
  const float fx = std::clamp(local_x / size.x, 0.0f, 1.0f) * (n - 1);
  const float fz = std::clamp(local_z / size.z, 0.0f, 1.0f) * (n - 1);
  const int x0 = std::min(static_cast<int>(fx), n - 2), z0 = std::min(static_cast<int>(fz), n - 2);
  const float tx = fx - x0, tz = fz - z0;
  auto at = [&](int x, int z) { return h[static_cast<std::size_t>(z) * n + x]; };
  const float a = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * tx;
  const float b = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * tx;
  return (a + (b - a) * tz) * size.y;
}

void FieldCodec<TerrainLayer>::Read(const Json& j, const FieldContext& context, TerrainLayer& out) {
  if (!j.is_object()) ThrowExpected("an object with texture, tileSize and fromHeight", j);
  TerrainLayer layer;
  for (auto& [key, value] : j.items()) {
    try {
      if (key == "texture") FieldCodec<std::string>::Read(value, context, layer.texture);
      else if (key == "tileSize") FieldCodec<float>::Read(value, context, layer.tileSize);
      else if (key == "fromHeight") FieldCodec<float>::Read(value, context, layer.fromHeight);
      else throw FieldError("unknown key (expected texture, tileSize, fromHeight)");
    } catch (const FieldError& e) {
      throw FieldError(key + ": " + e.what());
    }
  }
  if (layer.tileSize <= 0) throw FieldError("tileSize: expected a positive number");
  out = layer;
}

Json FieldCodec<TerrainLayer>::Write(const TerrainLayer& v) {
  return Json{{"texture", v.texture}, {"tileSize", v.tileSize}, {"fromHeight", v.fromHeight}};
}

}  // namespace platform
