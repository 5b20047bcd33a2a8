#pragma once
// ParticleEffect: many small things simulated on the CPU and drawn in one batched call per
// effect — rain, a wheel's splash, falling stones. Particles are born at `rate` per second
// while `emitting`, inside the emitter shape around the object, and move by their velocity and
// gravity on scaled time, so a paused game (time scale 0) holds them still.
//
// With worldSpace false (rain) particles live in the object's frame and travel with it; with
// worldSpace true (splash, stones) they stay where they were born while the object moves on.
// Showing the object starts the effect afresh (prewarmed: as if it had run a whole lifetime);
// hiding it clears it. Turning emitting off lets the living particles finish their lives.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"
#include "platform/render/mesh_builder.h"

namespace platform {

enum class ParticleShape { Point, Box, Sphere };
// Billboard: a round, camera-facing dot. Streak: a thin line along the particle's velocity
// (rain). Mesh: a small lit mesh that tumbles (stones, debris).
enum class ParticleLook { Billboard, Streak, Mesh };

struct Particle {
  Vec3 position{0.0f};  // in the effect's space (the object's frame, or the world)
  Vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 0.1f;
  Vec3 spin_axis{0.0f, 1.0f, 0.0f};
  float spin_phase = 0.0f;  // radians
  bool resting = false;     // lying on the floor
};

class ParticleEffect : public Component {
 public:
  bool emitting = true;
  float rate = 50.0f;         // particles per second while emitting
  int maxParticles = 500;     // births wait while this many live
  float lifetime = 1.0f;      // seconds
  float lifetimeSpread = 0.0f;  // ± seconds, at random
  bool prewarm = false;       // start full, as if emitting for a lifetime already

  ParticleShape shape = ParticleShape::Point;
  Vec3 shapeSize{1.0f};       // box extents or sphere diameter, metres, centred on the object
  Vec3 velocity{0.0f, 1.0f, 0.0f};  // m/s at birth, in the object's frame
  Vec3 velocitySpread{0.0f};  // ± m/s per axis, at random
  float gravity = 0.0f;       // times 9.81 m/s² down the world's -Y
  bool worldSpace = false;
  float floor = -1e6f;        // metres below (negative) or above the object where falling ends

  ParticleLook look = ParticleLook::Billboard;
  float size = 0.1f;          // metres: diameter, streak width or mesh size
  float sizeSpread = 0.0f;    // ± metres
  float streakLength = 0.05f;  // seconds of travel a streak spans (length = speed × this)
  Color color{1.0f};          // alpha below 1 shows through
  bool fadeOut = true;        // billboards and streaks fade over the last third of their life
  std::string texture;        // optional: multiplies the colour (Mesh: the mesh's texture)
  MeshKind mesh = MeshKind::Box;
  float spin = 180.0f;        // Mesh: degrees per second of tumbling
  int seed = 1;

  void Play();  // clears and starts emitting
  void Stop();  // stops emitting; the living particles finish
  void Clear();
  void SetEmitting(bool on) { emitting = on; }
  bool Emitting() const { return emitting; }
  // Births n particles now, whether emitting or not (a burst).
  void Emit(int n);

  const std::vector<Particle>& Particles() const { return particles_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // A particle's centre in world space.
  Vec3 WorldPosition(const Particle& p) const;
  // Advances the effect by seconds (the engine does it every frame in LateUpdate).
  void Simulate(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Birth();
  float Random01();
  float RandomSpread(float spread) { return spread == 0.0f ? 0.0f : (Random01() * 2.0f - 1.0f) * spread; }

  std::vector<Particle> particles_;
  float emit_debt_ = 0.0f;
  std::uint32_t random_ = 1;
  bool seeded_ = false;
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::ParticleShape> {
  static constexpr std::array<std::string_view, 3> names{"Point", "Box", "Sphere"};
};
template <>
struct platform::EnumNames<platform::ParticleLook> {
  static constexpr std::array<std::string_view, 3> names{"Billboard", "Streak", "Mesh"};
};
