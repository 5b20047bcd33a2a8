#pragma once
// Draws the billboard and streak particle effects: each frame Gather() uploads every living
// particle of every effect into one buffer; Draw() then draws each effect with one instanced
// call of a four-corner quad, blended, far effects first. Mesh particles are not drawn here:
// the scene renderer batches them with the meshes.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/base/gl_handles.h"
#include "platform/render/base/shader.h"
#include "platform/render/base/texture_cache.h"
#include "platform/render/local_lights.h"
#include "platform/render/scene_shaders.h"

namespace platform {
class Camera;
class Engine;
}  // namespace platform

namespace platform::gfx {

struct ParticleLighting {
  Vec3 lit{1.0f};  // ambient plus the sun, as a particle takes it
  Vec3 fog_colour{0.0f};
  Vec2 fog_range{1e30f, 2e30f};
};

class ParticlePass {
 public:
  ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  void Gather(const Engine& engine, const Vec3& eye);
  // Draws into the bound framebuffer over its depth (which it does not write).
  void Draw(const Camera& camera, const Mat4& view_proj, const ParticleLighting& lighting, LightSelection& lights,
            TextureCache& textures, int& draw_calls);
  std::size_t ParticleCount() const { return instances_.size() / kFloats; }

 private:
  static constexpr std::size_t kFloats = 12;  // centre+width, axis+alpha, colour
  struct Run {
    float distance = 0;
    bool streaks = false;
    std::string texture;
    std::size_t first = 0;
    std::size_t count = 0;
  };
  ShaderProgram& Program(const ShadingVariant& variant);

  GlVertexArray vao_;
  GlBuffer corners_;
  GlBuffer instance_buffer_;
  std::size_t capacity_ = 0;  // particles
  std::vector<float> instances_;
  std::vector<Run> runs_;
  std::vector<std::pair<ShadingVariant, std::unique_ptr<ShaderProgram>>> programs_;
};

}  // namespace platform::gfx
