/*
 * Moves and ages the living particles, removes the expired, then pays out the births owed for the
 * step through Emit and Birth. Fractions of a birth carry over between steps in emit_debt_.
 * Positions and velocities are in the object's frame or the world's, as worldSpace says, so
 * gravity and the floor are converted to suit. Births draw from one seeded sequence, so an added
 * or reordered draw changes the particles after it.
 */
#include "platform/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace platform {
namespace {

constexpr float kGravity = 9.81f;
// Prewarming runs the effect in steps this long: coarse enough to be quick, fine enough that
// births spread evenly.
constexpr float kPrewarmStep = 1.0f / 30.0f;

}  // namespace

float ParticleEffect::Random01() {
  if (!seeded_) {
    random_ = static_cast<std::uint32_t>(seed) * 2654435761U + 0x9e3779b9U;
    // Xorshift turns 0 into 0 for ever, so that state must not be entered.
    if (random_ == 0) random_ = 1;
    seeded_ = true;
  }
  // xorshift32: deterministic across runs and machines.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(random_ >> 8) / 16777216.0f;
}

void ParticleEffect::Birth() {
  Particle p;
  Vec3 local(0.0f);
  if (shape == ParticleShape::Box) {
    local = Vec3(RandomSpread(0.5f), RandomSpread(0.5f), RandomSpread(0.5f)) * shapeSize;
  } else if (shape == ParticleShape::Sphere) {
    // Rejection keeps the points even inside the ball.
    do {
      local = Vec3(RandomSpread(1.0f), RandomSpread(1.0f), RandomSpread(1.0f));
    } while (glm::dot(local, local) > 1.0f);
    local *= shapeSize * 0.5f;
  }
  const Vec3 v = velocity + Vec3(RandomSpread(velocitySpread.x), RandomSpread(velocitySpread.y), RandomSpread(velocitySpread.z));
  if (worldSpace) {
    const SceneObject& o = Object();
    p.position = o.TransformPoint(local);
    // Turned into the world once, at birth; later turns of the object don't bend the path.
    p.velocity = o.WorldRotation() * v;
  } else {
    p.position = local;
    p.velocity = v;
  }
  // A spread wider than the lifetime could give zero or less, hence the minimum.
  p.lifetime = std::max(lifetime + RandomSpread(lifetimeSpread), 0.01f);
  p.size = std::max(size + RandomSpread(sizeSpread), 0.001f);
  // The small z offset gives normalize a direction even if all three draws are 0.
  p.spin_axis = glm::normalize(Vec3(RandomSpread(1.0f), RandomSpread(1.0f), RandomSpread(1.0f)) + Vec3(0.0f, 0.0f, 1e-3f));
  p.spin_phase = Random01() * 6.2831853f;
  particles_.push_back(p);
}

void ParticleEffect::Emit(int n) {
  // Room is negative once maxParticles drops below the living count, and then nothing is born.
  // With 495 of 500 alive, Emit(20) makes 5.
  const int room = std::max(maxParticles, 0) - ParticleCount();
  for (int i = 0; i < std::min(n, room); ++i) Birth();
}

void ParticleEffect::Clear() {
  particles_.clear();
  emit_debt_ = 0.0f;
}

void ParticleEffect::Play() {
  Clear();
  emitting = true;
}

void ParticleEffect::Stop() { emitting = false; }

Vec3 ParticleEffect::WorldPosition(const Particle& p) const {
  return worldSpace ? p.position : Object().TransformPoint(p.position);
}

void ParticleEffect::Simulate(float seconds) {
  if (seconds <= 0.0f) return;
  const SceneObject& o = Object();
  // Gravity pulls down the world's -Y, whichever way the object leans.
  Vec3 pull(0.0f, -kGravity * gravity, 0.0f);
  // Local velocities need gravity in the object's frame, so the object's rotation is undone here.
  if (!worldSpace) pull = glm::inverse(o.WorldRotation()) * pull;
  const Vec3 origin = o.WorldPosition();
  const float floor_y = origin.y + floor;
  const bool has_floor = floor > -1e5f;
  const Vec3 up_local = worldSpace ? Vec3(0, 1, 0) : glm::inverse(o.WorldRotation()) * Vec3(0, 1, 0);

  for (Particle& p : particles_) {
    p.age += seconds;
    if (p.resting) continue;
    p.velocity += pull * seconds;
    p.position += p.velocity * seconds;
    p.spin_phase += glm::radians(spin) * seconds;
    if (has_floor) {
      const float y = worldSpace ? p.position.y : o.TransformPoint(p.position).y;
      if (y < floor_y) {
        // Set down on the floor where it crossed it.
        p.position += (worldSpace ? Vec3(0, 1, 0) : up_local) * (floor_y - y);
        p.velocity = Vec3(0.0f);
        p.resting = true;
      }
    }
  }
  // Done before the births, so the dead free room under maxParticles in the same step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting && rate > 0.0f) {
    // At 50 a second and steps of 1/60 s the debt reaches 0.83, then 1.67: no birth in the first
    // step, one in the second, and 0.67 carried on.
    emit_debt_ += rate * seconds;
    const int births = static_cast<int>(emit_debt_);
    emit_debt_ -= static_cast<float>(births);
    // Births spread over the step, so a long frame gives a stretch of rain, not a sheet.
    const std::size_t first = particles_.size();
    Emit(births);
    for (std::size_t i = first; i < particles_.size(); ++i) {
      Particle& p = particles_[i];
      // Three births in 0.1 s get ages of 0.025, 0.05 and 0.075 s, and each moves on by that much
      // of its velocity.
      const float back = seconds * static_cast<float>(i - first + 1) / static_cast<float>(births + 1);
      p.age = back;
      p.position += p.velocity * back;
    }
    if (ParticleCount() >= maxParticles) emit_debt_ = 0.0f;  // no burst of owed births later
  }
}

void ParticleEffect::OnEnable() {
  Clear();
  // Each showing replays the same random sequence; Play alone carries on from where it was.
  seeded_ = false;
  if (prewarm && emitting)
    for (float t = 0.0f; t < lifetime + lifetimeSpread; t += kPrewarmStep) Simulate(kPrewarmStep);
}

void ParticleEffect::OnDisable() { Clear(); }

void ParticleEffect::LateUpdate() { Simulate(Time().DeltaTime()); }

}  // namespace platform
