#pragma once
// Draws the 3D scene of the engine for one camera into the bound framebuffer.
//
// Each frame Gather() collects every MeshRenderer into batches of one mesh and one texture and
// uploads all their instances into one buffer; a batch is one instanced draw call, because on
// the software rasteriser each call costs about as much as a few thousand triangles. The shadow
// pass and every camera (the screen's, render textures') draw the instances their frustum sees
// of those batches, from a small upload of their own (SelectInstances). Point and
// spot lights are uniforms of those same draws (LightSelection); particle effects add one draw
// each (ParticlePass), or none when their particles are meshes batched with the rest.
#include <cstddef>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/base/shader.h"
#include "platform/render/base/texture_cache.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/gpu_mesh.h"
#include "platform/render/local_lights.h"
#include "platform/render/particle_pass.h"
#include "platform/render/quality.h"
#include "platform/render/render_settings.h"
#include "platform/render/scene_shaders.h"
#include "platform/render/terrain_layers.h"

namespace platform {
class Engine;
class Terrain;
}  // namespace platform

namespace platform::gfx {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct RenderStats {
  int draw_calls = 0;
  std::size_t triangles = 0;
  std::size_t instances = 0;
  int local_lights = 0;        // point and spot lights gathered this frame
  std::size_t particles = 0;   // billboard and streak particles drawn
};

// The light's view-projection that covers the first shadow_distance metres of the camera's
// view, snapped to whole texels so shadows do not shimmer as the camera moves.
Mat4 FitShadowMatrix(const Camera& camera, float aspect, const Vec3& light_direction, float shadow_distance, int map_size);

class SceneRenderer {
 public:
  explicit SceneRenderer(TextureCache& textures);
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Collects this frame's meshes, light, settings and terrains. eye orders the blended meshes.
  void Gather(const Engine& engine, const Vec3& eye);
  // Renders the light's depth map for the view of camera; nothing when shadows are off.
  void RenderShadows(const Camera& camera, float aspect, const QualityProfile& quality);
  // Draws the view into the bound framebuffer (its size: width x height). Nothing is shaded in
  // the covered rectangles (framebuffer pixels, bottom left origin): what the UI paints over.
  void RenderView(const Camera& camera, int width, int height, const QualityProfile& quality,
                  std::span<const PixelRect> covered = {});

  const RenderStats& Stats() const { return stats_; }
  void ResetStats() { stats_ = {}; }

 private:
  struct BatchKey {
    MeshKind mesh;
    int segments;
    std::string texture;
    bool casts;
    auto operator<=>(const BatchKey&) const = default;
  };
  struct Batch {
    BatchKey key;
    std::size_t first = 0;
    std::size_t count = 0;
    Vec3 lo{1e30f}, hi{-1e30f};  // world box of its instances, for choosing lights
  };
  struct Box {
    Vec3 lo, hi;
  };
  // Some instances of an opaque batch that one view draws: from the pass's own buffer.
  struct PassDraw {
    const Batch* batch;
    std::size_t first = 0, count = 0;
    Vec3 lo{1e30f}, hi{-1e30f};
    bool past_shadows = false;  // wholly outside the shadow map: shaded without its lookups
  };
  // The sky, ambient light and fog colour in effect: a sky material's or the settings' own.
  struct SkyLook {
    SkyKind kind = SkyKind::Gradient;
    std::string cube;
    Color top, horizon, bottom;
    float sun_size = 0.0f;
    Color ambient, ground_ambient, fog_colour;
  };
  struct TerrainEntry {
    const Terrain* terrain = nullptr;
    Mat4 model{1.0f};
    std::weak_ptr<const void> alive;
    std::uint64_t key = 0;
    Vec3 size{0.0f};
    std::unique_ptr<GpuMesh> mesh;
    std::vector<MeshRange> chunks;  // object space
    GlTexture weights;              // one layer's blend weight per channel
    std::uint64_t weights_key = 0;
    int weight_resolution = 1;
    std::vector<std::uint8_t> chunk_layers;  // the layers painting each chunk (ChunkLayerMasks)
    std::uint64_t layers_key = 0;            // the weights they were found for
  };

  const GpuMesh& MeshFor(MeshKind kind, int segments);
  // The shadow part of the shading variant for this frame's light and quality.
  ShadingVariant ShadowVariant(const QualityProfile& quality) const;
  ShadingVariant Unshadowed(const ShadingVariant& variant, const Vec3& lo, const Vec3& hi) const;
  ShaderProgram& Program(const char* name, const ShadingVariant& variant);
  // Puts the program in use, with the view's lighting the first time in a view.
  ShaderProgram& UseProgram(const char* name, const ShadingVariant& variant, const Camera& camera, const Mat4& view_proj);
  void PrepareTerrain(ShaderProgram& program, const TerrainEntry& terrain, const LayerSlots& slots);
  void BindLighting(ShaderProgram& program, const Camera& camera);
  void DrawSky(const Camera& camera, float aspect);
  void DrawTerrains(const Mat4& view_proj, const Camera& camera, const QualityProfile& quality);
  // Draws the chunks of a terrain that the view-projection can see.
  void DrawVisibleChunks(const TerrainEntry& terrain, const Mat4& view_proj);
  void UploadWeights(TerrainEntry& entry);
  // Fills pass_draws_ with the instances of the opaque batches (the casting ones only, with
  // casters_only) that view_proj can see, in the batches' order, and uploads them into a buffer
  // of this pass, which it returns. With split_shadows each batch's instances past the shadow
  // map's reach come as a draw of their own.
  GLuint SelectInstances(const Mat4& view_proj, bool casters_only, bool split_shadows);
  void ResolveSky();
  void EnsureShadowMap(int size);

  TextureCache& textures_;
  // Compiled on first use, one per kind ("lit", "terrain", "sky") and variant.
  std::map<std::pair<std::string, ShadingVariant>, std::unique_ptr<ShaderProgram>> programs_;
  std::unique_ptr<ShaderProgram> depth_;  // compiled with the first shadow
  GlVertexArray empty_vao_;  // the sky's triangle needs no attributes, but core GL needs a VAO
  GlBuffer instance_buffer_;
  std::size_t instance_capacity_ = 0;
  std::map<std::pair<MeshKind, int>, std::unique_ptr<GpuMesh>> meshes_;

  // This frame.
  std::vector<InstanceData> instances_;
  std::vector<Box> boxes_;  // world box of each instance
  // Each view's chosen instances go into a buffer of its own: refilling one that an earlier
  // view's draws still read would make the driver wait for them.
  std::vector<GlBuffer> pass_buffers_;
  std::vector<std::size_t> pass_capacity_;
  std::size_t passes_ = 0;  // buffers used this frame
  std::vector<InstanceData> pass_instances_;
  std::vector<PassDraw> pass_draws_;
  std::vector<Batch> opaque_;
  std::vector<Batch> blended_;  // runs of the back-to-front order, after the opaque instances
  std::vector<TerrainEntry> terrains_;
  RenderSettings defaults_;
  const RenderSettings* settings_ = &defaults_;
  SkyLook sky_;
  LightSelection lights_;
  std::unordered_set<GLuint> prepared_;  // programs given this view's lighting
  ParticlePass particles_;
  const DirectionalLight* light_ = nullptr;
  Vec3 light_direction_{0.0f, -1.0f, 0.0f};

  // Shadows.
  GlTexture shadow_map_;
  GlFramebuffer shadow_framebuffer_;
  int shadow_size_ = 0;
  bool shadows_ready_ = false;
  Mat4 light_view_proj_{1.0f};

  RenderStats stats_;
};

}  // namespace platform::gfx
