/*
 * Draws a scene of meshes, terrains, sky and particles with OpenGL, using instancing, culling and
 * one shadow map for the scene light. Gather turns the engine's objects into sorted batches and
 * uploaded terrain data. RenderShadows then fits the light's matrix to a camera and fills the
 * depth map, and RenderView draws from that camera into the bound framebuffer. Gather has to run
 * first, because the other two read the settings, light and batches it leaves in members.
 * RenderShadows has to precede RenderView for the same camera, since the shadow matrix covers only
 * what that camera sees. Programs, meshes and buffers are made on first need and reused.
 */
#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/scene_shaders.h"
#include "platform/render/terrain.h"
#include "platform/render/terrain_layers.h"

namespace platform::gfx {
namespace {

// Unit 0 carries the mesh texture. Helpers here that switch units go back to it, because
// RenderView binds textures without choosing a unit.
constexpr GLint kShadowUnit = 1;
constexpr GLint kSkyUnit = 2;
constexpr GLint kWeightsUnit = 7;  // after the four terrain layers (3..6)
constexpr float kShadowDepthMargin = 60.0f;  // metres behind the fitted volume that still cast

void Put(float* out, const Vec4& v) { std::memcpy(out, glm::value_ptr(v), 4 * sizeof(float)); }

// What an instance looks like: a renderer's own values or its material's.
struct Look {
  Color color{1.0f};
  // Points into the renderer, material or effect, so a Look must not outlive its source. It has to
  // be set before Gather's add, which dereferences it unchecked.
  const std::string* texture = nullptr;
  Vec2 tiling{1.0f};
  Color emission{0.0f};
  float specular = 0.0f;
  bool receive_shadows = true;
};

// A material replaces the renderer's colour, texture, emission and specular, but tilings multiply:
// (2, 2) in the material and (3, 1) in the renderer give (6, 2). Receiving shadows stays the
// renderer's own choice.
Look LookOf(const MeshRenderer& r) {
  if (const Material* m = r.material.Get())
    return {m->color, &m->mainTexture, m->tiling * r.tiling, m->emission, m->specular, r.receiveShadows};
  return {r.color, &r.texture, r.tiling, r.emission, r.specular, r.receiveShadows};
}

// Packs one object into the float layout the instance buffer holds. On false, out is left
// untouched and the caller must drop the object.
bool MakeInstance(const Mat4& model, const Look& look, InstanceData& out) {
  const glm::mat3 linear(model);
  // One flat axis is enough: scale (5, 0, 5) has determinant 0, which the inverse below would
  // divide by. A uniform scale of 0.001 gives 1e-9 and passes.
  if (std::abs(glm::determinant(linear)) < 1e-12f) return false;  // scaled to nothing
  // The inverse transpose keeps normals at right angles to surfaces when the scale differs per
  // axis.
  const glm::mat3 normal = glm::inverseTranspose(linear);
  std::memcpy(&out.values[InstanceData::kModel], glm::value_ptr(model), 16 * sizeof(float));
  std::memcpy(&out.values[InstanceData::kNormal], glm::value_ptr(normal), 9 * sizeof(float));
  Put(&out.values[InstanceData::kColor], look.color);
  // Packed as x and y tiling, z the shadow switch as 1 or 0, w specular.
  Put(&out.values[InstanceData::kParams], Vec4(look.tiling, look.receive_shadows ? 1.0f : 0.0f, look.specular));
  Put(&out.values[InstanceData::kEmission], look.emission);
  return true;
}

// The world box of a unit mesh (within -0.5..0.5) under model.
void UnitBox(const Mat4& model, Vec3& lo, Vec3& hi) {
  const Vec3 centre(model[3]);
  // Each axis column adds its absolute reach. A cube of side 2 turned 45 degrees about Y has
  // columns with |x| of 1.414, 0 and 1.414, so its half width is 1.414.
  const Vec3 half = 0.5f * (glm::abs(Vec3(model[0])) + glm::abs(Vec3(model[1])) + glm::abs(Vec3(model[2])));
  lo = centre - half;
  hi = centre + half;
}


// The six planes of a view-projection, for skipping what it cannot see.
class Frustum {
 public:
  // A clip-space point is inside when -w <= x <= w, and likewise for y and z, so each plane is the
  // fourth row plus or minus another row. glm indexes by column first, hence the row helper. The
  // planes are not normalised; only the sign of a distance is used.
  explicit Frustum(const Mat4& m) {
    const auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    for (int i = 0; i < 3; ++i) {
      planes_[2 * i] = row(3) + row(i);
      planes_[2 * i + 1] = row(3) - row(i);
    }
  }
  // Tests the box corner lying farthest along each plane's normal: if even that one is behind, the
  // whole box is. A box near a frustum edge can pass while being outside, which costs a draw but
  // never loses a visible object.
  bool Sees(const Vec3& lo, const Vec3& hi) const {
    for (const Vec4& p : planes_) {
      const Vec3 far_corner(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
      if (glm::dot(Vec3(p), far_corner) + p.w < 0) return false;
    }
    return true;
  }

 private:
  Vec4 planes_[6];
};

// The world box around an object-space box.
void WorldBox(const Mat4& model, const Vec3& lo, const Vec3& hi, Vec3& out_lo, Vec3& out_hi) {
  out_lo = Vec3(1e30f);
  out_hi = Vec3(-1e30f);
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    const Vec3 w = Vec3(model * Vec4(corner, 1.0f));
    out_lo = glm::min(out_lo, w);
    out_hi = glm::max(out_hi, w);
  }
}

constexpr int kTerrainChunkCells = 16;

// The camera's projection cut off at far_plane.
Mat4 SliceProjection(const Camera& camera, float aspect, float far_plane) {
  const float near_plane = std::max(camera.nearClipPlane, 1e-3f);
  // Keeps the depth range from collapsing, which would divide by zero in the projection: near 0.3
  // with far 0 becomes 0.303.
  far_plane = std::max(far_plane, near_plane * 1.01f);
  if (camera.orthographic) {
    // The size is half the view's height: 5 at aspect 2 gives a view 20 wide and 10 high.
    const float h = camera.orthographicSize, w = h * aspect;
    return glm::ortho(-w, w, -h, h, near_plane, far_plane);
  }
  return glm::perspective(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)), aspect, near_plane, far_plane);
}

}  // namespace

// Wraps the visible slice of the camera's view in a sphere and looks at it along the light with an
// orthographic box. A sphere keeps its size as the camera turns, where a tight box would not.
// light_direction must not be zero, as it is normalised here.
Mat4 FitShadowMatrix(const Camera& camera, float aspect, const Vec3& light_direction, float shadow_distance, int map_size) {
  const float far_plane = std::min(camera.farClipPlane, std::max(shadow_distance, 1.0f));
  const Mat4 to_world = glm::inverse(SliceProjection(camera, aspect, far_plane) * camera.ViewMatrix());
  Vec3 corners[8];
  Vec3 centre(0.0f);
  for (int i = 0; i < 8; ++i) {
    // The corners of the clip cube, -1 to 1 on each axis, taken back to the world. The division by
    // w undoes the perspective.
    const Vec4 ndc((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f);
    const Vec4 w = to_world * ndc;
    corners[i] = Vec3(w) / w.w;
    centre += corners[i] / 8.0f;
  }
  float radius = 0.0f;
  for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
  // Rounds up to quarters: 12.3 becomes 49.2, then 50, then 12.5. Small float differences between
  // frames therefore seldom change the radius.
  radius = std::ceil(radius * 4.0f) / 4.0f;  // a steady size keeps texels steady

  const Vec3 dir = glm::normalize(light_direction);
  // A light pointing almost straight up or down is nearly parallel to Y, and lookAt cannot build a
  // basis from parallel vectors, so Z takes over.
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // Pulled back past the sphere so that casters between the light and the view are kept. With
  // radius 40 the eye stands 100 from the centre, and the far plane at 140 ends exactly at the
  // sphere's far side.
  const Vec3 eye = centre - dir * (radius + kShadowDepthMargin);
  const Mat4 view = glm::lookAt(eye, centre, up);
  const Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + kShadowDepthMargin);
  Mat4 view_proj = proj * view;

  // Snap the world origin to a whole texel.
  const Vec4 origin = view_proj * Vec4(0, 0, 0, 1);
  // Clip space is 2 wide, so half the map size is texels per unit. With a 2048 map an origin at
  // 0.30005 is texel 307.25, which rounds to 307, or 0.29980. Without this, shadow edges would
  // crawl as the camera moves.
  const float texels = static_cast<float>(map_size) * 0.5f;
  const Vec2 snapped = glm::round(Vec2(origin) * texels) / texels;
  // Shifting after projection works because an orthographic matrix keeps w at 1. Depth is left
  // alone.
  const Mat4 snap = glm::translate(Mat4(1.0f), Vec3(snapped - Vec2(origin), 0.0f));
  return snap * view_proj;
}

// Creates GL objects, so a context must already be current. The empty vertex array serves the sky
// draw, which has no attributes but still needs an array bound in a core profile.
SceneRenderer::SceneRenderer(TextureCache& textures)
    : textures_(textures),
      empty_vao_(GlVertexArray::Create()),
      instance_buffer_(GlBuffer::Create()) {}

// Reads what the last RenderShadows left behind; when that pass was skipped, the default variant
// comes back.
ShadingVariant SceneRenderer::ShadowVariant(const QualityProfile& quality) const {
  ShadingVariant v;
  if (shadows_ready_ && light_) v.shadow_mode = static_cast<int>(light_->shadows);
  // Tap counts are folded to 1, 2, 4 or 9 so that few programs get compiled: 0 gives 1, 3 gives 4,
  // 6 gives 9.
  if (v.shadow_mode == static_cast<int>(ShadowMode::Soft)) v.shadow_taps = quality.soft_shadow_taps <= 2 ? std::max(quality.soft_shadow_taps, 1) : quality.soft_shadow_taps <= 4 ? 4 : 9;
  return v;
}

// Past the shadow map's reach every pixel is lit (the shader's lookups there count for
// nothing), so what lies wholly outside it is shaded without them.
ShadingVariant SceneRenderer::Unshadowed(const ShadingVariant& v, const Vec3& lo, const Vec3& hi) const {
  if (v.shadow_mode == 0 || Frustum(light_view_proj_).Sees(lo, hi)) return v;
  ShadingVariant lit = v;
  lit.shadow_mode = 0;
  // The tap count is part of the program key, so it is reset too; otherwise identical unshadowed
  // shaders would be compiled once per tap count.
  lit.shadow_taps = 1;
  return lit;
}

// Compiles on first use and keeps the program by name and variant, so a new combination costs its
// compile in the middle of a frame. A name other than lit or terrain yields the sky program.
ShaderProgram& SceneRenderer::Program(const char* name, const ShadingVariant& v) {
  auto& slot = programs_[{name, v}];
  if (!slot) {
    const std::string kind = name;
    if (kind == "lit") slot = std::make_unique<ShaderProgram>("lit", LitVertexShader(), LitFragmentShader(v));
    else if (kind == "terrain") slot = std::make_unique<ShaderProgram>("terrain", TerrainVertexShader(v), TerrainFragmentShader(v));
    else slot = std::make_unique<ShaderProgram>("sky", SkyVertexShader(), SkyFragmentShader(v));
  }
  return *slot;
}

// Builds a mesh on first request. The segment count is part of the key, which is why Gather folds
// it to 0 for shapes that ignore it.
const GpuMesh& SceneRenderer::MeshFor(MeshKind kind, int segments) {
  auto& slot = meshes_[{kind, segments}];
  if (!slot) slot = std::make_unique<GpuMesh>(BuildMesh(kind, segments));
  return *slot;
}

// Rebuilds the draw lists from the engine and uploads them. Sorting uses distance from eye, so it
// should be where the view is drawn from; otherwise blended objects would layer in the wrong
// order.
void SceneRenderer::Gather(const Engine& engine, const Vec3& eye) {
  instances_.clear();
  boxes_.clear();
  // Starts reuse of the per-pass buffers from the first again; SelectInstances takes the next one
  // on each call.
  passes_ = 0;
  opaque_.clear();
  blended_.clear();

  settings_ = SceneRenderSettings(engine);
  // From here on settings_ is not null, which ResolveSky, BindLighting and RenderView rely on.
  if (!settings_) settings_ = &defaults_;
  ResolveSky();
  lights_.Gather(engine);
  stats_.local_lights = lights_.FrameLightCount();
  light_ = SceneLight(engine);
  if (light_) {
    const Vec3 f = light_->Object().Forward();
    // A degenerate forward vector falls back to straight down, since normalising it would give
    // NaN. Without a light the previous direction stays.
    light_direction_ = glm::length(f) > 1e-6f ? glm::normalize(f) : Vec3(0, -1, 0);
  }

  // Opaque batches go nearest first, and so do the instances in each, so that the depth test
  // spares the shading of what is hidden; on a software rasteriser shading is most of the cost.
  struct Near {
    float distance;
    InstanceData data;
    Vec3 lo, hi;
  };
  // Objects sharing mesh, segments, texture and shadow casting end up in one instanced draw.
  std::map<BatchKey, std::vector<Near>> batches;
  struct Blended {
    float distance;
    BatchKey key;
    InstanceData data;
    Vec3 lo, hi;
  };
  std::vector<Blended> blended;
  InstanceData instance;
  auto add = [&](MeshKind mesh, int segments, const Mat4& model, const Look& look, bool casts) {
    if (!MakeInstance(model, look, instance)) return;
    Vec3 lo, hi;
    UnitBox(model, lo, hi);
    // Casting is part of the key so that the shadow pass can skip a batch as a whole.
    BatchKey key{mesh, segments, *look.texture, casts};
    const float distance = glm::length(Vec3(model[3]) - eye);
    // Anything even slightly transparent leaves the opaque path, and so casts no shadow:
    // SelectInstances walks only the opaque batches.
    if (look.color.a < 0.999f) blended.push_back({distance, std::move(key), instance, lo, hi});
    else batches[std::move(key)].push_back({distance, instance, lo, hi});
  };
  auto segments_of = [](MeshKind mesh, int segments) {
    // Boxes and planes all share segment count 0, so differing values do not split their batches.
    // Other shapes are held to 3..128: 1 becomes 3 and 500 becomes 128.
    return mesh == MeshKind::Box || mesh == MeshKind::Plane ? 0 : std::clamp(segments, 3, 128);
  };
  for (const MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>()) {
    if (!r->Enabled()) continue;
    // The size is applied first, in the object's own space, so it does not move or scale the
    // object's children.
    add(r->mesh, segments_of(r->mesh, r->segments), r->Object().LocalToWorld() * glm::scale(Mat4(1.0f), r->size), LookOf(*r),
        r->castShadows);
  }
  // Mesh particles (stones) join the batches of their mesh and texture: no draw of their own.
  for (const ParticleEffect* effect : engine.FindObjectsOfType<ParticleEffect>()) {
    if (!effect->Enabled() || effect->look != ParticleLook::Mesh) continue;
    const Look look{effect->color, &effect->texture, Vec2(1.0f), Color(0.0f), 0.1f, true};
    const int segments = segments_of(effect->mesh, 12);
    for (const Particle& p : effect->Particles()) {
      // Read from right to left: scale, spin about the particle's own centre, then move into
      // place. Another order would swing the particle around the world origin.
      const Mat4 model = glm::translate(Mat4(1.0f), effect->WorldPosition(p)) * glm::rotate(Mat4(1.0f), p.spin_phase, p.spin_axis) *
                         glm::scale(Mat4(1.0f), Vec3(p.size));
      add(effect->mesh, segments, model, look, true);
    }
  }
  // Planes (ground, roads, water) after the solid shapes that stand on them: what stands on a
  // plane then hides its pixels from shading instead of being shaded over it.
  std::vector<std::tuple<bool, float, const BatchKey*>> order;
  for (auto& [key, list] : batches) {
    std::sort(list.begin(), list.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
    // The front is the nearest instance because the list was just sorted, and it exists because a
    // key is only created together with its first element. The pointer to the key stays valid, as
    // map nodes do not move.
    order.emplace_back(key.mesh == MeshKind::Plane, list.front().distance, &key);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    // When only one of the two is a plane, the other goes first whatever the distance: a box batch
    // at 50 m precedes a ground plane at 2 m.
    return std::get<0>(a) != std::get<0>(b) ? std::get<0>(b) : std::get<1>(a) < std::get<1>(b);
  });
  for (auto& [plane, distance, key] : order) {
    const auto& list = batches[*key];
    Batch batch{*key, instances_.size(), list.size()};
    for (const Near& n : list) {
      instances_.push_back(n.data);
      // boxes_ runs parallel to instances_: the same index must mean the same object, because
      // SelectInstances culls by one and copies the other.
      boxes_.push_back({n.lo, n.hi});
      batch.lo = glm::min(batch.lo, n.lo);
      batch.hi = glm::max(batch.hi, n.hi);
    }
    opaque_.push_back(std::move(batch));
  }
  // Farthest first, since each blended surface mixes with what is already drawn behind it.
  std::stable_sort(blended.begin(), blended.end(), [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
  for (auto& b : blended) {
    // Only neighbours in the sorted list are merged, to keep the back-to-front order. Keys A, A,
    // B, A make three runs of 2, 1 and 1.
    if (blended_.empty() || blended_.back().key != b.key) blended_.push_back({b.key, instances_.size(), 0});
    Batch& run = blended_.back();
    ++run.count;
    run.lo = glm::min(run.lo, b.lo);
    run.hi = glm::max(run.hi, b.hi);
    instances_.push_back(b.data);
    boxes_.push_back({b.lo, b.hi});
  }

  // This buffer serves the blended draws, which index it by their run's first instance. Opaque
  // draws use the culled copies made by SelectInstances.
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_.Id());
  const std::size_t bytes = instances_.size() * sizeof(InstanceData);
  if (instances_.size() > instance_capacity_) {
    // Doubling leaves room for growth: 100 instances over capacity reserve 200, and the least is
    // 64.
    instance_capacity_ = std::max<std::size_t>(instances_.size() * 2, 64);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity_ * sizeof(InstanceData)), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan last frame's storage so the driver need not wait for draws still reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity_ * sizeof(InstanceData)), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
  stats_.instances = instances_.size();

  // Terrains: keep uploaded meshes while their shape holds.
  std::vector<TerrainEntry> kept;
  for (const Terrain* t : engine.FindObjectsOfType<Terrain>()) {
    if (!t->Enabled()) continue;
    TerrainEntry entry;
    // An address alone does not identify a terrain, as a new one may be allocated where a
    // destroyed one lay. The expired watch stops it from inheriting the old mesh.
    for (auto& old : terrains_)
      if (old.terrain == t && !old.alive.expired()) entry = std::move(old);
    const std::uint64_t key = t->ShapeKey();
    // Only shape and size force a rebuild. Moving the terrain just changes the model matrix taken
    // below.
    if (!entry.mesh || entry.key != key || entry.size != t->size) {
      const int n = t->SampleResolution();
      entry.mesh = std::make_unique<GpuMesh>(BuildHeightField(t->Samples(), n, t->size, kTerrainChunkCells, entry.chunks));
      entry.key = key;
      entry.size = t->size;
      // The masks belong to the old chunks; clearing them forces new ones below even when the
      // weights did not change.
      entry.chunk_layers.clear();
    }
    entry.terrain = t;
    entry.alive = t->Life().Watch();
    entry.model = t->Object().LocalToWorld();
    // Has to come before the mask check, which compares layers_key with the weights_key updated
    // here.
    UploadWeights(entry);
    if (entry.chunk_layers.size() != entry.chunks.size() || entry.layers_key != entry.weights_key) {
      entry.chunk_layers = ChunkLayerMasks(t->Weights(), t->WeightResolution(), t->size, entry.chunks);
      entry.layers_key = entry.weights_key;
    }
    kept.push_back(std::move(entry));
  }
  // Entries not carried over die here with their GL data. A disabled terrain is among them and is
  // rebuilt when enabled again.
  terrains_ = std::move(kept);
  particles_.Gather(engine, eye);
  stats_.particles = particles_.ParticleCount();
}

// Uploads the layer weights as an n by n RGBA8 texture, one channel per layer, and only when their
// key has changed.
void SceneRenderer::UploadWeights(TerrainEntry& entry) {
  const std::uint64_t key = entry.terrain->WeightsKey();
  if (entry.weights && entry.weights_key == key) return;
  const std::vector<Vec4>& weights = entry.terrain->Weights();
  const int n = entry.terrain->WeightResolution();
  std::vector<std::uint8_t> texels(weights.size() * 4);
  for (std::size_t i = 0; i < weights.size(); ++i)
    for (int c = 0; c < 4; ++c) texels[i * 4 + c] = static_cast<std::uint8_t>(std::clamp(weights[i][c], 0.0f, 1.0f) * 255.0f + 0.5f);
  if (!entry.weights) entry.weights = GlTexture::Create();
  glBindTexture(GL_TEXTURE_2D, entry.weights.Id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  // The default minifying filter expects mipmaps, and without them the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps the weights at one border from blending with those of the opposite one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  entry.weights_key = key;
  entry.weight_resolution = n;
}

// A sky material replaces all the settings' sky values at once, with no mixing of the two. Both
// lists are positional and must follow the field order of SkyLook.
void SceneRenderer::ResolveSky() {
  const RenderSettings& s = *settings_;
  if (const SkyMaterial* m = s.skyMaterial.Get()) {
    sky_ = {m->sky, m->cube, m->topColor, m->horizonColor, m->bottomColor, m->sunSize, m->ambientColor, m->groundAmbientColor, m->fogColor};
  } else {
    sky_ = {s.sky, s.skyCube, s.skyTopColor, s.skyHorizonColor, s.skyBottomColor, s.sunSize, s.ambientColor, s.groundAmbientColor, s.fogColor};
  }
}

// Makes the depth texture and its framebuffer, or keeps them while the size holds. When it
// rebuilds, it leaves its own framebuffer bound, so the caller must save the old binding first.
void SceneRenderer::EnsureShadowMap(int size) {
  if (size == shadow_size_ && shadow_map_) return;
  shadow_map_ = GlTexture::Create();
  glBindTexture(GL_TEXTURE_2D, shadow_map_.Id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Lookups return the result of comparing a reference depth with the stored one, not the depth
  // itself. The filters are left to BindLighting, which picks them by shadow mode.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  shadow_framebuffer_ = GlFramebuffer::Create();
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer_.Id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map_.Id(), 0);
  // There is no colour attachment, so colour reads and writes are turned off for this framebuffer.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  shadow_size_ = size;
}

// Fills the shadow map for one camera, then restores the caller's framebuffer but not the
// viewport, which RenderView sets for itself.
void SceneRenderer::RenderShadows(const Camera& camera, float aspect, const QualityProfile& quality) {
  // Cleared first, so that after an early return ShadowVariant and BindLighting treat the scene as
  // unshadowed.
  shadows_ready_ = false;
  if (!light_ || light_->shadows == ShadowMode::None || quality.shadow_map_size <= 0) return;
  GLint previous_framebuffer = 0;
  // Read before EnsureShadowMap, which may bind its own framebuffer.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_framebuffer);
  EnsureShadowMap(quality.shadow_map_size);
  light_view_proj_ = FitShadowMatrix(camera, aspect, light_direction_, light_->shadowDistance, shadow_size_);

  glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer_.Id());
  glViewport(0, 0, shadow_size_, shadow_size_);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, more on steep slopes, so surfaces do not shadow
  // themselves through rounding.
  glPolygonOffset(2.0f, 4.0f);
  // Closed shapes and the terrain cast with the faces turned from the light: the same shadow for
  // about half the fill, and no self-shadowing on lit faces. Thin planes cast from either side.
  glFrontFace(GL_CCW);
  // The light's lookAt view does not mirror, so the winding is counter-clockwise here while
  // RenderView uses clockwise.
  glCullFace(GL_FRONT);
  if (!depth_) depth_ = std::make_unique<ShaderProgram>("shadow depth", DepthVertexShader(), DepthFragmentShader());
  depth_->Use();
  depth_->Set("uLightViewProj", light_view_proj_);
  // Culls against the light's box, not the camera's view, so objects off screen can still throw
  // shadows into it.
  const GLuint casters = SelectInstances(light_view_proj_, true, false);
  for (const PassDraw& d : pass_draws_) {
    const Batch& b = *d.batch;
    if (b.key.mesh == MeshKind::Plane) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    const GpuMesh& mesh = MeshFor(b.key.mesh, b.key.segments);
    mesh.BindInstances(casters, d.first);
    mesh.DrawInstanced(d.count);
    ++stats_.draw_calls;
    stats_.triangles += mesh.TriangleCount() * d.count;
  }
  for (const TerrainEntry& t : terrains_) {
    InstanceData single{};
    std::memcpy(&single.values[InstanceData::kModel], glm::value_ptr(t.model), 16 * sizeof(float));
    t.mesh->BindSingle();
    SetSingleInstance(single);
    // The last batch may have been a plane, which leaves culling off.
    glEnable(GL_CULL_FACE);
    DrawVisibleChunks(t, light_view_proj_);
  }
  glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_framebuffer));
  shadows_ready_ = true;
}

// Sets the light, fog and shadow uniforms. The program must already be in use, as UseProgram sees
// to.
void SceneRenderer::BindLighting(ShaderProgram& p, const Camera& camera) {
  const RenderSettings& s = *settings_;
  const int mode = shadows_ready_ && light_ ? static_cast<int>(light_->shadows) : 0;
  p.Set("uShadowMap", kShadowUnit);
  p.Set("uShadowStrength", light_ ? std::clamp(light_->shadowStrength, 0.0f, 1.0f) : 0.0f);
  p.Set("uShadowTexel", Vec2(shadow_size_ > 0 ? 1.0f / shadow_size_ : 0.0f));
  p.Set("uLightViewProj", light_view_proj_);
  // About a texel's world size along the normal keeps lit faces from shadowing themselves.
  // The ortho projection's x row has length 1 / radius, and the map spans 2 radius.
  const float radius = 1.0f / std::max(glm::length(Vec3(light_view_proj_[0][0], light_view_proj_[1][0], light_view_proj_[2][0])), 1e-6f);
  // With radius 40 and a 2048 map this is 1.5 * 80 / 2048, about 0.059 world units.
  p.Set("uNormalOffset", mode ? 1.5f * 2.0f * radius / std::max(shadow_size_, 1) : 0.0f);
  p.Set("uLightDir", light_direction_);
  p.Set("uLightColor", light_ ? Vec3(light_->color) * std::max(light_->intensity, 0.0f) : Vec3(0.0f));
  p.Set("uAmbientSky", Vec3(sky_.ambient));
  p.Set("uAmbientGround", Vec3(sky_.ground_ambient));
  p.Set("uEye", camera.Object().WorldPosition());
  // Unset distances derive from the camera: with a far plane at 1000, fog ends at 1000 and starts
  // at 600.
  const float fog_end = s.fogEnd > 0 ? s.fogEnd : camera.farClipPlane;
  const float fog_start = s.fogStart > 0 ? s.fogStart : 0.6f * fog_end;
  p.Set("uFogColor", Vec3(sky_.fog_colour));
  // With fog off the range starts beyond any real distance, so the shader needs no separate
  // variant for it.
  p.Set("uFogRange", s.fog ? Vec2(fog_start, fog_end) : Vec2(1e30f, 2e30f));
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, mode ? shadow_map_.Id() : 0);
  if (mode) {
    // Hard shadows compare one texel; soft ones filter each tap between four.
    const GLint filter = mode == static_cast<int>(ShadowMode::Soft) ? GL_LINEAR : GL_NEAREST;
    // Filters are state of the texture object, so they are set again here to match the light's
    // current mode.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  }
  glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::DrawSky(const Camera& camera, float aspect) {
  const SkyLook& s = sky_;
  Mat4 view = camera.ViewMatrix();
  // Dropping the translation leaves only the camera's rotation, so the sky never gets nearer as
  // the camera moves.
  view[3] = Vec4(0, 0, 0, 1);
  GLuint cube = 0;
  if (s.kind == SkyKind::Cube) cube = textures_.Cubemap(s.cube);
  ShadingVariant variant;
  // A cubemap id of 0 falls back to the variant without a cube.
  variant.cube_sky = cube != 0;
  ShaderProgram& sky = Program("sky", variant);
  sky.Use();
  sky.Set("uInverseViewProj", glm::inverse(camera.ProjectionMatrix(aspect) * view));
  sky.Set("uSkyCube", kSkyUnit);
  glActiveTexture(GL_TEXTURE0 + kSkyUnit);
  glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
  glActiveTexture(GL_TEXTURE0);
  sky.Set("uTop", Vec3(s.top));
  sky.Set("uHorizon", Vec3(s.horizon));
  sky.Set("uBottom", Vec3(s.bottom));
  // The light direction points away from the sun, so the disc lies the opposite way.
  sky.Set("uSunDir", -light_direction_);
  sky.Set("uSunColor", light_ ? Vec3(light_->color) : Vec3(1.0f));
  // A dimmed sun shows a dimmer disc; a sun at 0 (night) none.
  const float sun = light_ && s.sun_size > 0.0f ? std::clamp(light_->intensity, 0.0f, 1.0f) : 0.0f;
  // Cosines grow as angles shrink, so the second value is the inner edge: size 0.05 gives about
  // 0.99875 at the rim and 0.99939 at 70 percent of it.
  sky.Set("uSunEdge", Vec2(std::cos(s.sun_size), std::cos(s.sun_size * 0.7f)));
  sky.Set("uSunStrength", sun);
  glDepthMask(GL_FALSE);
  // Lets a sky at exactly the far depth pass against the cleared 1.0, which GL_LESS would reject.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(empty_vao_.Id());
  // Three vertices without any attributes; the vertex shader has to place them from their index.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.draw_calls;
  glEnable(GL_CULL_FACE);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

// Binds what differs between terrains and layer sets: the transform, up to four layer textures and
// the weights. It writes to the current program, which UseProgram must have selected.
void SceneRenderer::PrepareTerrain(ShaderProgram& program, const TerrainEntry& t, const LayerSlots& slots) {
  program.Set("uModel", t.model);
  const glm::mat3 normal = glm::inverseTranspose(glm::mat3(t.model));
  glUniformMatrix3fv(program.Location("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
  const auto& layers = t.terrain->layers;
  Vec4 tile(10.0f);
  Mat4 pick(0.0f);
  static const char* const kSamplers[] = {"uLayer0", "uLayer1", "uLayer2", "uLayer3"};
  for (int i = 0; i < slots.count; ++i) {
    const int index = slots.layer[i];
    // A slot may name a layer the terrain does not define; it then gets the default layer.
    const TerrainLayer layer = index < static_cast<int>(layers.size()) ? layers[index] : TerrainLayer{};
    tile[i] = std::max(layer.tileSize, 0.01f);
    // Column is the layer, row the slot. With slots for layers 1 and 3, the matrix times weights
    // (0.1, 0.6, 0, 0.3) is (0.6, 0.3, 0, 0).
    pick[index][i] = 1.0f;
    glActiveTexture(GL_TEXTURE0 + 3 + i);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(layer.texture));
    program.Set(kSamplers[i], 3 + i);
  }
  program.Set("uLayerPick", pick);
  // Grid point i of n sits at i / (n - 1) of the terrain; its texel centre at (i + 0.5) / n.
  const float n = static_cast<float>(std::max(t.weight_resolution, 1));
  // Scale and offset from terrain position to texel centres: n = 5 gives 0.8 and 0.1, so the edges
  // 0 and 1 land at 0.1 and 0.9. A single texel is read at its centre.
  program.Set("uWeightUv", n > 1 ? Vec2((n - 1) / n, 0.5f / n) : Vec2(0.0f, 0.5f));
  program.Set("uWeights", kWeightsUnit);
  glActiveTexture(GL_TEXTURE0 + kWeightsUnit);
  glBindTexture(GL_TEXTURE_2D, t.weights.Id());
  glActiveTexture(GL_TEXTURE0);
  program.Set("uLayerTile", tile);
}

// Culls each terrain's chunks, gives each the cheapest fitting shader variant, joins like
// neighbours into runs and draws those nearest first.
void SceneRenderer::DrawTerrains(const Mat4& view_proj, const Camera& camera, const QualityProfile& quality) {
  const Frustum frustum(view_proj);
  const Vec3 eye = camera.Object().WorldPosition();
  struct Visible {
    float distance;
    const MeshRange* chunk;
    ShadingVariant variant;
    std::uint8_t layers;
    Vec3 lo, hi;
  };
  std::vector<Visible> visible;
  for (const TerrainEntry& t : terrains_) {
    const ShadingVariant shadowed = ShadowVariant(quality);
    const bool one_layer = t.terrain->LayerCount() <= 1;
    visible.clear();
    for (std::size_t c = 0; c < t.chunks.size(); ++c) {
      const MeshRange& chunk = t.chunks[c];
      Vec3 lo, hi;
      WorldBox(t.model, chunk.lo, chunk.hi, lo, hi);
      if (!frustum.Sees(lo, hi)) continue;
      ShadingVariant variant = Unshadowed(shadowed, lo, hi);
      // Each chunk takes the lights that reach it, so a lamp costs only the ground near it.
      variant.local_lights = lights_.Choose(lo, hi);
      // The mask 1 means the first layer alone, used when there is nothing to blend or no mask for
      // the chunk.
      const std::uint8_t layers = one_layer || c >= t.chunk_layers.size() ? 1 : t.chunk_layers[c];
      variant.layers = SlotsOf(layers).count;
      // Distance to the nearest point of the box, so it is 0 for the chunk the eye is inside.
      visible.push_back({glm::distance(glm::clamp(eye, lo, hi), eye), &chunk, variant, layers, lo, hi});
    }
    // Neighbouring chunks shaded alike go in one draw: each draw has its own setup cost.
    struct Run {
      float distance;
      std::size_t first, count;
      // Points into visible, which must not grow or be cleared while the runs are in use.
      const Visible* look;
    };
    std::vector<Run> runs;
    for (const Visible& v : visible) {
      Run* last = runs.empty() ? nullptr : &runs.back();
      // Chunks join only if their indices follow on directly: first 0 with count 600 takes in one
      // that starts at 600. Chunks with local lights stay alone, since their lights were chosen
      // for their own box.
      if (last && v.variant == last->look->variant && v.layers == last->look->layers && !v.variant.local_lights &&
          v.chunk->first_index == last->first + last->count) {
        last->count += v.chunk->index_count;
        last->distance = std::min(last->distance, v.distance);
      } else {
        runs.push_back({v.distance, v.chunk->first_index, v.chunk->index_count, &v});
      }
    }
    // Nearest first: the depth test then spares the shading of ground behind a hill.
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.distance < b.distance; });
    // Reset for each terrain, because the uniforms set by PrepareTerrain include its transform.
    ShaderProgram* current = nullptr;
    std::uint8_t current_layers = 0;
    t.mesh->BindSingle();
    for (const Run& run : runs) {
      ShaderProgram& program = UseProgram("terrain", run.look->variant, camera, view_proj);
      // The program alone is not enough to compare: the variant holds only the number of layers,
      // so chunks with layers 0 and 1 or 0 and 2 share a program but need other textures.
      if (&program != current || run.look->layers != current_layers) {
        PrepareTerrain(program, t, SlotsOf(run.look->layers));
        current = &program;
        current_layers = run.look->layers;
      }
      if (run.look->variant.local_lights) {
        lights_.Choose(run.look->lo, run.look->hi);  // the lights of this chunk, its run's only one
        lights_.Upload(program);
      }
      t.mesh->DrawRange(run.first, run.count);
      ++stats_.draw_calls;
      stats_.triangles += run.count / 3;
    }
  }
}

// Selects a program and gives it the values common to a whole view just once. Uniforms stay with
// their program across switches, so RenderView must clear prepared_ before each new camera.
ShaderProgram& SceneRenderer::UseProgram(const char* name, const ShadingVariant& variant, const Camera& camera,
                                         const Mat4& view_proj) {
  ShaderProgram& program = Program(name, variant);
  program.Use();
  if (prepared_.insert(program.Id()).second) {
    BindLighting(program, camera);
    program.Set("uViewProj", view_proj);
    program.Set("uTexture", 0);
  }
  return program;
}

// Draws the chunks a matrix can see, joining those whose indices are adjacent. The caller binds
// the mesh and program beforehand; RenderShadows uses this for terrain depth.
void SceneRenderer::DrawVisibleChunks(const TerrainEntry& t, const Mat4& view_proj) {
  const Frustum frustum(view_proj);
  std::size_t first = 0, count = 0;
  auto flush = [&] {
    if (!count) return;
    t.mesh->DrawRange(first, count);
    ++stats_.draw_calls;
    stats_.triangles += count / 3;
    count = 0;
  };
  for (const MeshRange& chunk : t.chunks) {
    Vec3 lo, hi;
    WorldBox(t.model, chunk.lo, chunk.hi, lo, hi);
    if (!frustum.Sees(lo, hi)) continue;
    // A culled chunk leaves a gap in the indices, so the run so far is drawn before a new one
    // starts.
    if (count && chunk.first_index != first + count) flush();
    if (!count) first = chunk.first_index;
    count += chunk.index_count;
  }
  flush();
}

// Copies the visible opaque instances into a buffer of their own and lists the draws over it in
// pass_draws_. The list and its offsets hold only until the next call, so a pass must finish
// drawing before another one selects.
GLuint SceneRenderer::SelectInstances(const Mat4& view_proj, bool casters_only, bool split_shadows) {
  const Frustum view(view_proj);
  // Used only when split_shadows is set, which needs a light_view_proj_ fitted by RenderShadows.
  const Frustum shadow_reach(light_view_proj_);
  pass_instances_.clear();
  pass_draws_.clear();
  std::vector<std::size_t> past;  // of the batch at hand, past the shadow map
  auto add = [&](std::size_t i, PassDraw& d) {
    pass_instances_.push_back(instances_[i]);
    d.lo = glm::min(d.lo, boxes_[i].lo);
    d.hi = glm::max(d.hi, boxes_[i].hi);
    ++d.count;
  };
  for (const Batch& b : opaque_) {
    // The batch's box is tested first, which spares testing each instance of a batch wholly out of
    // view.
    if ((casters_only && !b.key.casts) || !view.Sees(b.lo, b.hi)) continue;
    // Instances stay nearest first; those past the shadows follow in a draw of their own.
    PassDraw near{&b, pass_instances_.size()};
    past.clear();
    for (std::size_t i = b.first; i < b.first + b.count; ++i) {
      if (!view.Sees(boxes_[i].lo, boxes_[i].hi)) continue;
      // Deferred rather than added at once: each draw needs a contiguous range, so the second
      // range can begin only when the first is complete.
      if (split_shadows && !shadow_reach.Sees(boxes_[i].lo, boxes_[i].hi)) past.push_back(i);
      else add(i, near);
    }
    if (near.count) pass_draws_.push_back(near);
    if (!past.empty()) {
      PassDraw far{&b, pass_instances_.size()};
      far.past_shadows = true;
      for (std::size_t i : past) add(i, far);
      pass_draws_.push_back(far);
    }
  }
  // Each pass since Gather gets its own buffer, so a later selection does not overwrite instances
  // an earlier pass drew from. The list grows to the largest number of passes and is then reused.
  if (passes_ == pass_buffers_.size()) {
    pass_buffers_.push_back(GlBuffer::Create());
    pass_capacity_.push_back(0);
  }
  const GLuint buffer = pass_buffers_[passes_].Id();
  std::size_t& capacity = pass_capacity_[passes_++];
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (pass_instances_.size() > capacity) capacity = std::max<std::size_t>(pass_instances_.size() * 2, 64);
  // Orphaned each time, so the driver need not wait for last frame's draws still reading it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(InstanceData)), nullptr, GL_STREAM_DRAW);
  if (!pass_instances_.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(pass_instances_.size() * sizeof(InstanceData)),
                    pass_instances_.data());
  return buffer;
}

// Draws one view into the bound framebuffer: opaque meshes, terrain, sky, blended meshes, then
// particles. covered lists pixel areas that need no shading.
void SceneRenderer::RenderView(const Camera& camera, int width, int height, const QualityProfile& quality,
                               std::span<const PixelRect> covered) {
  const float aspect = height > 0 ? static_cast<float>(width) / height : 1.0f;
  glViewport(0, 0, width, height);
  const Color clear = camera.clearFlags == CameraClear::SolidColor ? camera.backgroundColor : Color(0, 0, 0, 1);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  // glClear obeys the depth mask, so the mask must be on for the depth to be cleared.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!covered.empty()) {
    // Nearest depth under the covered parts: every draw, the sky too, fails the depth test
    // there before shading.
    glEnable(GL_SCISSOR_TEST);
    glClearDepth(0.0);
    for (const PixelRect& r : covered) {
      glScissor(r.x, r.y, r.width, r.height);
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    // The clear depth is global state; left at 0, the next ordinary depth clear would hide
    // everything.
    glClearDepth(1.0);
    glDisable(GL_SCISSOR_TEST);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the view mirrors Z (see Camera::ViewMatrix)

  const Mat4 view_proj = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
  // Gives the lights this view before any draw chooses among them.
  lights_.SetView(view_proj, camera.Object().WorldPosition());
  prepared_.clear();
  const ShadingVariant shadowed = ShadowVariant(quality);
  const Frustum frustum(view_proj);
  auto draw = [&](const Batch& b, ShadingVariant variant, const Vec3& lo, const Vec3& hi, GLuint buffer,
                  std::size_t first, std::size_t count) {
    // Lights are chosen by the bounds of the whole draw, and Upload sends the latest choice, so no
    // other Choose may come between the two.
    variant.local_lights = lights_.Choose(lo, hi);
    ShaderProgram& lit = UseProgram("lit", variant, camera, view_proj);
    if (variant.local_lights) lights_.Upload(lit);
    const GpuMesh& mesh = MeshFor(b.key.mesh, b.key.segments);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(b.key.texture));
    mesh.BindInstances(buffer, first);
    mesh.DrawInstanced(count);
    ++stats_.draw_calls;
    stats_.triangles += mesh.TriangleCount() * count;
  };
  ShadingVariant unshadowed = shadowed;
  unshadowed.shadow_mode = 0;
  unshadowed.shadow_taps = 1;
  // The split is only worth its extra draws when shadows are on; otherwise all instances already
  // use the unshadowed shader.
  const GLuint seen = SelectInstances(view_proj, false, shadowed.shadow_mode != 0);
  for (const PassDraw& d : pass_draws_)
    draw(*d.batch, d.past_shadows ? unshadowed : shadowed, d.lo, d.hi, seen, d.first, d.count);
  DrawTerrains(view_proj, camera, quality);
  // The sky last among opaque things: it only shades pixels nothing else covered.
  if (camera.clearFlags == CameraClear::Skybox) DrawSky(camera, aspect);

  if (!blended_.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces still test depth but do not write it, so they stay hidden behind solid
    // things without cutting each other out.
    glDepthMask(GL_FALSE);
    for (const Batch& b : blended_)
      if (frustum.Sees(b.lo, b.hi)) draw(b, Unshadowed(shadowed, b.lo, b.hi), b.lo, b.hi, instance_buffer_.Id(), b.first, b.count);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  if (particles_.ParticleCount() > 0) {
    ParticleLighting lighting;
    const Vec3 sun = light_ ? Vec3(light_->color) * std::max(light_->intensity, 0.0f) : Vec3(0.0f);
    // Particles get one flat light: ambient 0.2 with a sun of 1.0 gives 0.2 + 0.6 = 0.8.
    lighting.lit = Vec3(sky_.ambient) + 0.6f * sun;
    lighting.fog_colour = Vec3(sky_.fog_colour);
    // The same fallbacks as in BindLighting; the two must agree or particles would fade at other
    // distances than the meshes around them.
    const float fog_end = settings_->fogEnd > 0 ? settings_->fogEnd : camera.farClipPlane;
    lighting.fog_range = settings_->fog ? Vec2(settings_->fogStart > 0 ? settings_->fogStart : 0.6f * fog_end, fog_end)
                                        : Vec2(1e30f, 2e30f);
    particles_.Draw(camera, view_proj, lighting, lights_, textures_, stats_.draw_calls);
  }
  glBindVertexArray(0);
  // Back to GL's default culling and winding, so later drawing does not inherit the mirrored
  // setup.
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

}  // namespace platform::gfx
