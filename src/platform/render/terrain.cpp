/*
 * Turns a terrain's fields into a height grid and a grid of layer blend weights, then answers
 * point queries from both. Samples() and Weights() rebuild their cache only when a hash of the
 * terrain's fields changes, so there is no call to make after editing a field. Without given
 * weights the blend is worked out from the heights, which ties the second cache to the first.
 * HeightAt() and WeightsAt() go through these getters and interpolate between four neighbouring
 * grid points.
 */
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
  // The seed picks a slice of 3D noise. Seeds 1 and 1025 both give z = 1.37 and so the same
  // ground.
  const float z = static_cast<float>(seed % 1024) * 1.37f;
  // Roughness 0.5 gives gain 0.5, so the last of the six octaves counts 1/32 of the first; at
  // roughness 1 (gain 0.65) it counts about 0.12.
  const float gain = 0.35f + 0.3f * std::clamp(roughness, 0.0f, 1.0f);
  float lo = 1e9f, hi = -1e9f;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Dividing by n keeps the sampled square just under 4 noise units wide at any resolution, so
      // a finer grid refines the hills instead of adding more.
      const float v = stb_perlin_fbm_noise3(x * 4.0f / n, y * 4.0f / n, z, 2.0f, gain, 6);
      out[static_cast<std::size_t>(y) * n + x] = v;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  // Equal samples would make the span 0; using 1 avoids that division and leaves the ground at 0.
  const float span = hi > lo ? hi - lo : 1.0f;
  for (float& v : out) v = (v - lo) / span;
  return out;
}

}  // namespace

// size is left out because samples are 0..1 and HeightAt() scales them afterwards. Given heights
// are all hashed on each call, so a lookup takes time in proportion to their count.
std::uint64_t Terrain::ShapeKey() const {
  std::uint64_t h = 1469598103934665603ULL;
  h = Mix(h, static_cast<std::uint64_t>(resolution));
  h = Mix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)));
  h = Mix(h, std::hash<float>{}(roughness));
  h = Mix(h, heights.size());
  for (float v : heights) h = Mix(h, std::hash<float>{}(v));
  return h | 1;  // never 0, the empty cache's key
}

int Terrain::SampleResolution() const { return std::clamp(resolution, 2, kMaxResolution); }

const std::vector<float>& Terrain::Samples() const {
  const std::uint64_t key = ShapeKey();
  if (key == cache_key_) return cache_;
  const int n = SampleResolution();
  if (resolution > kMaxResolution)
    GetEngine().Log().Error("Terrain " + Object().Path() + ": resolution " + std::to_string(resolution) + " is more than " +
                            std::to_string(kMaxResolution) + "; using " + std::to_string(kMaxResolution));
  const std::size_t count = static_cast<std::size_t>(n) * n;
  // Given heights are used only when their count fits and resolution was not clamped: resolution 1
  // is sampled as 2 x 2, and even four heights count as a fault there.
  if (heights.empty()) {
    cache_ = Generate(n, seed, roughness);
  } else if (heights.size() == count && resolution == n) {
    cache_.resize(count);
    std::transform(heights.begin(), heights.end(), cache_.begin(), [](float v) { return std::clamp(v, 0.0f, 1.0f); });
  } else {
    GetEngine().Log().Error("Terrain " + Object().Path() + ": heights has " + std::to_string(heights.size()) +
                            " values, resolution " + std::to_string(resolution) + " needs " + std::to_string(count) +
                            "; drawing it flat");
    cache_.assign(count, 0.0f);
  }
  // Also stored after a fault, so the message is not logged again until the key changes.
  cache_key_ = key;
  return cache_;
}

float Terrain::HeightAt(float local_x, float local_z) const {
  const auto& h = Samples();
  const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(h.size()))));
  if (n < 2) return 0.0f;
  // For size.x 200 and n 129, local x 101 gives fx 64.64: cell 64, 0.64 of the way to sample 65.
  const float fx = std::clamp(local_x / size.x, 0.0f, 1.0f) * (n - 1);
  const float fz = std::clamp(local_z / size.z, 0.0f, 1.0f) * (n - 1);
  // At the far edge fx is n - 1; holding the cell at n - 2 keeps x0 + 1 inside the grid, and tx
  // becomes 1.
  const int x0 = std::min(static_cast<int>(fx), n - 2), z0 = std::min(static_cast<int>(fz), n - 2);
  const float tx = fx - x0, tz = fz - z0;
  auto at = [&](int x, int z) { return h[static_cast<std::size_t>(z) * n + x]; };
  const float a = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * tx;
  const float b = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * tx;
  return (a + (b - a) * tz) * size.y;
}

bool Terrain::SetLayerTexture(int layer, std::string texture) {
  if (layer < 0 || layer >= LayerCount()) {
    GetEngine().Log().Error("Terrain " + Object().Path() + " has " + std::to_string(LayerCount()) + " layers, no layer " +
                            std::to_string(layer));
    return false;
  }
  layers[static_cast<std::size_t>(layer)].texture = std::move(texture);
  return true;
}

const std::string& Terrain::LayerTexture(int layer) const {
  static const std::string none;
  return layer >= 0 && layer < LayerCount() ? layers[static_cast<std::size_t>(layer)].texture : none;
}

std::uint64_t Terrain::WeightsKey() const {
  std::uint64_t h = 1469598103934665603ULL;
  h = Mix(h, layers.size());
  for (const TerrainLayer& layer : layers) h = Mix(h, std::hash<float>{}(layer.fromHeight));
  h = Mix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(weightResolution)));
  h = Mix(h, weights.size());
  for (float v : weights) h = Mix(h, std::hash<float>{}(v));
  // Blending by height depends on the samples, so their key joins in when no weights are given.
  if (weights.empty()) h = Mix(h, ShapeKey());
  return h | 1;
}

const std::vector<Vec4>& Terrain::Weights() const {
  const std::uint64_t key = WeightsKey();
  if (key == weight_cache_key_) return weight_cache_;
  weight_cache_key_ = key;
  const int layer_count = std::clamp(LayerCount(), 1, kMaxLayers);
  // Counts all layers, even those past kMaxLayers: with five layers each point holds five weights,
  // of which the loop below reads the first four.
  const std::size_t given = static_cast<std::size_t>(std::max(weightResolution, 0)) * std::max(weightResolution, 0) * layers.size();
  if (!weights.empty() && (weightResolution < 2 || weights.size() != given)) {
    GetEngine().Log().Error("Terrain " + Object().Path() + ": weights has " + std::to_string(weights.size()) +
                            " values, weightResolution " + std::to_string(weightResolution) + " with " +
                            std::to_string(layers.size()) + " layers needs " + std::to_string(given) +
                            "; layering it by height");
  }
  if (!weights.empty() && weightResolution >= 2 && weights.size() == given && !layers.empty()) {
    const int n = weightResolution;
    weight_cache_.assign(static_cast<std::size_t>(n) * n, Vec4(0.0f));
    for (std::size_t i = 0; i < weight_cache_.size(); ++i) {
      Vec4 w(0.0f);
      for (int l = 0; l < layer_count; ++l) w[l] = std::max(weights[i * layers.size() + static_cast<std::size_t>(l)], 0.0f);
      const float sum = w.x + w.y + w.z + w.w;
      // Weights 2, 1, 1 become 0.5, 0.25, 0.25. A point with almost no weight shows layer 0
      // instead of dividing by a sum near 0.
      weight_cache_[i] = sum > 1e-6f ? w / sum : Vec4(1, 0, 0, 0);
    }
    weight_cache_resolution_ = n;
    return weight_cache_;
  }
  // By height: each layer covers what lies below it from its fromHeight up, over a short blend.
  const std::vector<float>& h = Samples();
  const int n = SampleResolution();
  weight_cache_.assign(h.size(), Vec4(0.0f));
  auto cover = [](float from, float height) {
    // A smooth step 0.08 wide, centred on from: 0 at from - 0.04, 0.5 at from, 1 at from + 0.04.
    const float t = std::clamp((height - (from - 0.04f)) / 0.08f, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
  };
  for (std::size_t i = 0; i < h.size(); ++i) {
    Vec4 w(0.0f);
    w[0] = 1.0f;
    for (int l = 1; l < layer_count; ++l) {
      const float c = cover(layers[static_cast<std::size_t>(l)].fromHeight, h[i]);
      // Taking from the layers below what this one covers keeps the sum at 1: covers of 0.5 for
      // layers 1 and 2 give 0.25, 0.25, 0.5.
      for (int below = 0; below < l; ++below) w[below] *= 1.0f - c;
      w[l] = c;
    }
    weight_cache_[i] = w;
  }
  weight_cache_resolution_ = n;
  return weight_cache_;
}

int Terrain::WeightResolution() const {
  // Refreshes the cache first, since the resolution is only set along with the weights.
  Weights();
  return weight_cache_resolution_;
}

Vec4 Terrain::WeightsAt(float local_x, float local_z) const {
  const auto& w = Weights();
  const int n = weight_cache_resolution_;
  if (n < 2 || w.size() != static_cast<std::size_t>(n) * n) return Vec4(1, 0, 0, 0);
  const float fx = std::clamp(local_x / size.x, 0.0f, 1.0f) * (n - 1);
  const float fz = std::clamp(local_z / size.z, 0.0f, 1.0f) * (n - 1);
  const int x0 = std::min(static_cast<int>(fx), n - 2), z0 = std::min(static_cast<int>(fz), n - 2);
  const float tx = fx - x0, tz = fz - z0;
  auto at = [&](int x, int z) { return w[static_cast<std::size_t>(z) * n + x]; };
  const Vec4 a = glm::mix(at(x0, z0), at(x0 + 1, z0), tx);
  const Vec4 b = glm::mix(at(x0, z0 + 1), at(x0 + 1, z0 + 1), tx);
  return glm::mix(a, b, tz);
}

void FieldCodec<TerrainLayer>::Read(JsonView j, const FieldContext& context, TerrainLayer& out) {
  if (!j.is_object()) ThrowExpected("an object with texture, tileSize and fromHeight", j);
  // Filled in a local first, so out stays as it was when a key is refused, and keys left out keep
  // their defaults.
  TerrainLayer layer;
  for (auto& [key, value] : j.items()) {
    try {
      if (key == "texture") FieldCodec<std::string>::Read(value, context, layer.texture);
      else if (key == "tileSize") FieldCodec<float>::Read(value, context, layer.tileSize);
      else if (key == "fromHeight") FieldCodec<float>::Read(value, context, layer.fromHeight);
      else throw FieldError("unknown key (expected texture, tileSize, fromHeight)");
    } catch (const FieldError& e) {
      throw FieldError(std::string(key) + ": " + e.what());
    }
  }
  if (layer.tileSize <= 0) throw FieldError("tileSize: expected a positive number");
  out = layer;
}

Json FieldCodec<TerrainLayer>::Write(const TerrainLayer& v) {
  return Json{{"texture", v.texture}, {"tileSize", v.tileSize}, {"fromHeight", v.fromHeight}};
}

}  // namespace platform
