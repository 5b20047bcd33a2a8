/*
 * Draws billboard and streak particles as instanced quads, one draw call per effect. Gather must
 * run first: it turns the living particles into a flat float array, records each effect's stretch
 * of it as a run, sorts the runs and fills the instance buffer. Draw then walks those runs, picks
 * a shader for each and points the instance attributes at its stretch. Distances and fades depend
 * on the eye given to Gather, so Draw's camera should be the same one.
 */
#include "platform/render/particle_pass.h"

#include <algorithm>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/particle_effect.h"

namespace platform::gfx {
namespace {

// Particles fade out as they come this close to the eye and are skipped nearer still: one drop
// right in front of the lens would cover much of the screen, which costs a software rasteriser
// dearly and looks like a smear anyway.
constexpr float kNearSkip = 1.5f;
// Between the two distances alpha rises in a straight line: at 2.75 m it is 1.25 / 2.5 = 0.5.
constexpr float kNearFadeEnd = 4.0f;

}  // namespace

ParticlePass::ParticlePass()
    : vao_(GlVertexArray::Create()), corners_(GlBuffer::Create()), instance_buffer_(GlBuffer::Create()) {
  const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};  // a strip of two triangles
  glBindVertexArray(vao_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, corners_.Id());
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  for (GLuint a = 1; a <= 3; ++a) {
    glEnableVertexAttribArray(a);
    // A divisor of 1 moves these attributes on once per particle, while the corners in attribute 0
    // move on per vertex. Their pointers are set in Draw, since they differ from run to run.
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
}

// Compiles a variant the first time it is asked for and reuses it afterwards. The programs are
// held by pointer, so a returned reference stays good when the list grows.
ShaderProgram& ParticlePass::Program(const ShadingVariant& variant) {
  for (auto& [v, program] : programs_)
    if (v == variant) return *program;
  programs_.emplace_back(variant, std::make_unique<ShaderProgram>("particles", ParticleVertexShader(variant),
                                                                  ParticleFragmentShader(variant)));
  return *programs_.back().second;
}

void ParticlePass::Gather(const Engine& engine, const Vec3& eye) {
  instances_.clear();
  runs_.clear();
  for (const ParticleEffect* effect : engine.FindObjectsOfType<ParticleEffect>()) {
    if (!effect->Enabled() || effect->look == ParticleLook::Mesh || effect->Particles().empty()) continue;
    Run run;
    run.streaks = effect->look == ParticleLook::Streak;
    run.texture = effect->texture;
    // Counted in particles, not floats; Draw turns it into a byte offset.
    run.first = instances_.size() / kFloats;
    run.distance = glm::length(effect->Object().WorldPosition() - eye);
    const SceneObject& o = effect->Object();
    // Velocities of world-space particles are already in the world; the others are turned by the
    // object's rotation but not scaled.
    const glm::mat3 to_world = effect->worldSpace ? glm::mat3(1.0f) : glm::mat3(o.WorldRotation());
    const Mat4 frame = o.LocalToWorld();
    const Color c = effect->color;
    for (const Particle& p : effect->Particles()) {
      const Vec3 centre = effect->worldSpace ? p.position : Vec3(frame * Vec4(p.position, 1.0f));
      const float near = glm::length(centre - eye);
      if (near < kNearSkip) continue;
      Vec3 axis(0.0f);
      if (run.streaks) {
        axis = to_world * p.velocity * effect->streakLength;
        // Never shorter than wide, so a slow drop is still a dot.
        const float length = glm::length(axis);
        // A drop of size 0.1 with a streak of 0.04 is stretched 2.5 times; one that hardly moves
        // has no direction to stretch and stands upright.
        if (length < p.size) axis = length > 1e-6f ? axis * (p.size / length) : Vec3(0.0f, p.size, 0.0f);
      }
      const float life = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
      // Full strength until two thirds of the life have passed: at 0.9 of it, alpha is 0.1 * 3 =
      // 0.3.
      float alpha = effect->fadeOut ? std::clamp((1.0f - life) * 3.0f, 0.0f, 1.0f) : 1.0f;
      alpha *= std::min((near - kNearSkip) / (kNearFadeEnd - kNearSkip), 1.0f);
      // These twelve floats fill the three four-float attributes in order: centre and size, axis
      // and fade, colour. Their number must equal kFloats, and their order must match what the
      // shaders read.
      instances_.insert(instances_.end(), {centre.x, centre.y, centre.z, p.size, axis.x, axis.y, axis.z, alpha, c.r, c.g, c.b, c.a});
    }
    run.count = instances_.size() / kFloats - run.first;
    // An effect whose particles were all too near the eye leaves no run, so it costs no draw call.
    if (run.count > 0) runs_.push_back(std::move(run));
  }
  // Blending needs the far effects drawn first. Whole effects are sorted by their object's
  // distance, not particle by particle; the stable sort keeps effects at equal distances from
  // swapping places.
  std::stable_sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) { return a.distance > b.distance; });
  if (instances_.empty()) return;
  const std::size_t count = ParticleCount();
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_.Id());
  // Growing to twice the need spares a larger buffer for each small rise: 300 particles reserve
  // room for 600, and 100 get the minimum of 256.
  if (count > capacity_) capacity_ = std::max<std::size_t>(count * 2, 256);
  // Orphaned each frame, so the driver need not wait for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * kFloats * sizeof(float)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)), instances_.data());
}

void ParticlePass::Draw(const Camera& camera, const Mat4& view_proj, const ParticleLighting& lighting, LightSelection& lights,
                        TextureCache& textures, int& draw_calls) {
  if (runs_.empty()) return;
  const SceneObject& eye = camera.Object();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Without depth writes a see-through particle can't cut out those drawn after it behind it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_.Id());
  // glVertexAttribPointer takes whichever buffer is bound here, so this must come before the run
  // loop.
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_.Id());
  glActiveTexture(GL_TEXTURE0);
  for (const Run& run : runs_) {
    ShadingVariant variant;
    variant.streaks = run.streaks;
    variant.textured = !run.texture.empty();
    variant.local_lights = lights.ChooseNearest();
    ShaderProgram& program = Program(variant);
    program.Use();
    program.Set("uViewProj", view_proj);
    program.Set("uEye", eye.WorldPosition());
    program.Set("uCameraRight", eye.Right());
    program.Set("uCameraUp", eye.Up());
    program.Set("uLit", lighting.lit);
    program.Set("uFogColor", lighting.fog_colour);
    program.Set("uFogRange", lighting.fog_range);
    program.Set("uTexture", 0);
    // Upload needs the program in use, so it follows Use(); with no lights chosen the variant has
    // none to fill.
    if (variant.local_lights) lights.Upload(program);
    glBindTexture(GL_TEXTURE_2D, textures.Get(run.texture));
    // Moving the pointers makes instance 0 the run's first particle. With 12 floats each, a run
    // starting at particle 10 begins at byte 480, and attribute 2 at 496.
    const std::size_t base = run.first * kFloats * sizeof(float);
    for (GLuint a = 1; a <= 3; ++a)
      glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, kFloats * sizeof(float),
                            reinterpret_cast<const void*>(base + (a - 1) * 4 * sizeof(float)));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(run.count));
    ++draw_calls;
  }
  glBindVertexArray(0);
  // Later passes rely on this state, and a depth clear does nothing while depth writes are off.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

}  // namespace platform::gfx
