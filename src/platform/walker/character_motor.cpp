#include "platform/walker/character_motor.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/internal/bullet_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace platform {

using namespace physics_internal;

namespace {

const btVector3 kUp(0, 1, 0);
constexpr btScalar kGrazing = 0.01f;  // a surface this close to parallel with the motion does not stop it
constexpr btScalar kMinGapCos = 0.05f;
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;
constexpr btScalar kEdgeProbeInset = 0.02f;  // m
constexpr btScalar kEdgeProbeReach = 0.05f;  // m

bool Solid(const btCollisionObject* object, const btCollisionObject* self) {
  return object != self && object->hasContactResponse();
}

// The closest solid surface met on the way, facing against the motion.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self_object)
      : ClosestConvexResultCallback(from, to), self(self_object), direction((to - from).normalized()) {
    m_collisionFilterGroup = kGroupDynamic;
    m_collisionFilterMask = kMaskSolid;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Solid(static_cast<const btCollisionObject*>(proxy->m_clientObject), self) &&
           ClosestConvexResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normal_in_world_space) override {
    const btVector3 n = normal_in_world_space
                            ? result.m_hitNormalLocal
                            : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // Leaving the surface, or moving along it: not a stop.
    if (n.dot(direction) > -kGrazing) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, normal_in_world_space);
  }
  const btCollisionObject* self;
  btVector3 direction;
};

// The deepest penetration of the probe into anything solid.
struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
  PenetrationCallback(const btCollisionObject* probe_object, const btCollisionObject* self_object) : probe(probe_object), self(self_object) {
    m_collisionFilterGroup = kGroupDynamic;
    m_collisionFilterMask = kMaskSolid;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Solid(static_cast<const btCollisionObject*>(proxy->m_clientObject), self) &&
           ContactResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const btScalar depth = -point.getDistance();
    if (depth <= deepest) return 0;
    // The normal points from B towards A; the probe is pushed away from the other.
    deepest = depth;
    out = a->getCollisionObject() == probe ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    return 0;
  }
  const btCollisionObject* probe;
  const btCollisionObject* self;
  btScalar deepest = 0;
  btVector3 out{0, 1, 0};
};

btScalar Horizontal(const btVector3& v) { return btVector3(v.x(), 0, v.z()).length(); }

SceneObject* ObjectOf(const btCollisionObject* object) {
  auto* p = object ? static_cast<Participant*>(object->getUserPointer()) : nullptr;
  if (!p) return nullptr;
  if (p->role == Role::Body) return &static_cast<BodyRec*>(p)->body->Object();
  return &static_cast<ColliderRec*>(p)->collider->Object();
}

}  // namespace

struct CharacterMotor::Impl {
  struct Hit {
    bool hit = false;
    btScalar fraction = 1;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
    const btCollisionObject* object = nullptr;
  };
  enum class Mode { Walk, Fall };
  struct Slide {
    btVector3 position;
    bool blocked = false;  // met something on the way
    bool landed = false;   // falling, came down on ground it can stand on
    Hit ground;
  };

  explicit Impl(PhysicsWorld& w) : world(w) {}

  PhysicsWorld& world;
  std::unique_ptr<btCapsuleShape> capsule;
  btCollisionObject probe;
  float built_radius = -1.0f, built_height = -1.0f;
  const btCollisionObject* self = nullptr;
  MotorSettings s;
  btScalar walkable_cos = 0.7f;
  // The moving ground ridden last step, by participant id, and its pose then.
  std::uint64_t ground_id = 0;
  btTransform ground_pose = btTransform::getIdentity();

  void Prepare(const MotorSettings& settings, const RigidBody* body) {
    s = settings;
    s.radius = std::max(settings.radius, 0.01f);
    s.height = std::max(settings.height, 2.0f * s.radius);
    if (!capsule || s.radius != built_radius || s.height != built_height) {
      capsule = std::make_unique<btCapsuleShape>(s.radius, s.height - 2.0f * s.radius);
      probe.setCollisionShape(capsule.get());
      built_radius = s.radius;
      built_height = s.height;
    }
    walkable_cos = std::cos(glm::radians(std::clamp(s.max_slope, 0.0f, 89.0f)));
    self = body ? world.Internal().BulletBody(*body) : nullptr;
  }

  bool Walkable(const btVector3& n) const { return n.dot(kUp) >= walkable_cos - 1e-4f; }

  Hit Sweep(const btVector3& from, const btVector3& to) const {
    if ((to - from).length2() < 1e-12f) return {};
    SweepCallback callback(from, to, self);
    const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    world.Internal().world.convexSweepTest(capsule.get(), a, b, callback, 0);
    if (!callback.hasHit()) return {};
    return Hit{true, callback.m_closestHitFraction, callback.m_hitNormalWorld.normalized(), callback.m_hitPointWorld,
               callback.m_hitCollisionObject};
  }

  // Ground it can stand on: a gentle surface, or the edge of one. The round bottom meets a
  // ledge's edge at a slant although the top it rests on is flat; a short ray just inside the
  // edge tells the two apart.
  bool Supports(const Hit& hit) const {
    if (!hit.hit) return false;
    if (Walkable(hit.normal)) return true;
    if (hit.normal.y() <= kGrazing) return false;  // a wall or an overhang
    btVector3 inward(-hit.normal.x(), 0, -hit.normal.z());
    if (inward.length2() < 1e-8f) return false;
    const btVector3 from = hit.point + inward.normalized() * kEdgeProbeInset + kUp * kEdgeProbeReach;
    const auto ray = world.Internal().CastRay(from, from - kUp * (2 * kEdgeProbeReach), kMaskSolid, self);
    return ray && Walkable(ray->normal);
  }

  // How far to go along a unit direction before a hit at distance, keeping the skin.
  btScalar Travel(btScalar distance, const btVector3& direction, const btVector3& normal) const {
    const btScalar facing = std::max(-direction.dot(normal), kMinGapCos);
    return std::max<btScalar>(0, distance - s.skin / facing);
  }

  // Collide and slide. Walking, steep surfaces count as upright walls, so it never climbs them;
  // falling, it slides down them and stops on ground it can stand on.
  Slide SlideMove(btVector3 position, btVector3 move, Mode mode) const {
    Slide out;
    const btVector3 original = move;
    btVector3 planes[kSlideIterations];
    int plane_count = 0;
    for (int i = 0; i < kSlideIterations && move.length2() > 1e-10f; ++i) {
      const Hit hit = Sweep(position, position + move);
      if (!hit.hit) {
        position += move;
        break;
      }
      out.blocked = true;
      const btScalar length = move.length();
      const btVector3 direction = move / length;
      const btScalar travel = std::min(length, Travel(hit.fraction * length, direction, hit.normal));
      position += direction * travel;
      if (mode == Mode::Fall && direction.y() < 0 && Supports(hit)) {
        out.landed = true;
        out.ground = hit;
        break;
      }
      btVector3 n = hit.normal;
      if (mode == Mode::Walk && !Walkable(n)) {
        n.setY(0);
        n = n.length2() > 1e-6f ? n.normalized() : -direction;
      }
      btVector3 rest = direction * (length - travel);
      rest -= n * rest.dot(n);
      // In a crease between two planes only the line they share is free.
      for (int k = 0; k < plane_count; ++k)
        if (rest.dot(planes[k]) < 0) {
          btVector3 crease = n.cross(planes[k]);
          if (crease.length2() < 1e-8f) {
            rest.setZero();
            break;
          }
          crease.normalize();
          rest = crease * rest.dot(crease);
        }
      if (rest.dot(original) <= 0) break;  // never turn back against the wish
      planes[plane_count++] = n;
      move = rest;
    }
    out.position = position;
    return out;
  }

  // Up by the step height (less under a ceiling), across, and back down onto ground.
  bool StepUp(const btVector3& start, const btVector3& move, btVector3& out) const {
    const btVector3 top = start + kUp * s.step_height;
    const Hit ceiling = Sweep(start, top);
    const btScalar raised =
        ceiling.hit ? Travel(ceiling.fraction * s.step_height, kUp, ceiling.normal) : s.step_height;
    if (raised < 0.01f) return false;
    const Slide across = SlideMove(start + kUp * raised, move, Mode::Walk);
    const btScalar drop = raised + s.skin * 2;
    const Hit down = Sweep(across.position, across.position - kUp * drop);
    // What it would stand on must be no higher than a step above where it stood: an edge
    // met by the round bottom higher up is a wall top, not a step.
    const btScalar feet = start.y() - s.height * 0.5f;
    if (!Supports(down) || down.point.y() - feet > s.step_height + s.skin) return false;
    out = across.position - kUp * Travel(down.fraction * drop, -kUp, down.normal);
    return true;
  }

  btVector3 Depenetrate(btVector3 position) {
    for (int i = 0; i < kDepenetrationIterations; ++i) {
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
      PenetrationCallback callback(&probe, self);
      world.Internal().world.contactTest(&probe, callback);
      if (callback.deepest <= 1e-4f) break;
      position += callback.out * (callback.deepest + s.skin * 0.5f);
    }
    return position;
  }

  btRigidBody* Ridden() const {
    if (!ground_id) return nullptr;
    auto& bodies = world.Internal().bodies;
    auto it = bodies.find(ground_id);
    return it != bodies.end() && it->second->in_world ? it->second->rb.get() : nullptr;
  }

  void Remember(const Hit& ground) {
    ground_id = 0;
    auto* p = ground.object ? static_cast<Participant*>(ground.object->getUserPointer()) : nullptr;
    if (!p || p->role != Role::Body) return;
    ground_id = p->id;
    ground_pose = ground.object->getWorldTransform();
  }
};

CharacterMotor::CharacterMotor(PhysicsWorld& world) : impl_(std::make_unique<Impl>(world)) {}
CharacterMotor::~CharacterMotor() = default;

void CharacterMotor::Forget() { impl_->ground_id = 0; }

float CharacterMotor::Step(MotorState& state, const Vec3& wish, float dt, const MotorSettings& settings,
                           const RigidBody* self) {
  Impl& m = *impl_;
  if (dt <= 0.0f) return 0.0f;
  m.Prepare(settings, self);
  btVector3 position = ToBt(state.centre);
  float turn = 0.0f;

  // 1. The ground it stood on carries it along.
  if (!state.grounded) m.ground_id = 0;
  if (btRigidBody* ground = m.Ridden()) {
    const btTransform delta = ground->getWorldTransform() * m.ground_pose.inverse();
    position = delta * position;
    const btVector3 forward = quatRotate(delta.getRotation(), btVector3(0, 0, 1));
    turn = std::atan2(forward.x(), forward.z());
  }

  // 2. Out of anything that moved into it.
  position = m.Depenetrate(position);

  // 3. Velocity: towards the wish, gravity in the air.
  const btVector3 velocity = ToBt(state.velocity);
  btVector3 horizontal(velocity.x(), 0, velocity.z());
  btVector3 change = btVector3(wish.x, 0, wish.z) - horizontal;
  const btScalar most = (state.grounded ? m.s.ground_acceleration : m.s.air_acceleration) * dt;
  if (change.length() > most) change *= most / change.length();
  horizontal += change;
  const btScalar gravity = m.world.Internal().world.getGravity().y();
  btScalar vertical = state.grounded ? 0 : std::max<btScalar>(velocity.y() + gravity * dt, -m.s.max_fall_speed);

  // 4. Walk, and up a ledge when blocked on the ground.
  if (horizontal.length2() > 1e-10f) {
    const btVector3 start = position;
    const btVector3 move = horizontal * dt;
    Impl::Slide along = m.SlideMove(start, move, Impl::Mode::Walk);
    btVector3 end = along.position;
    btVector3 stepped;
    if (state.grounded && along.blocked && m.StepUp(start, move, stepped) &&
        Horizontal(stepped - start) > Horizontal(end - start) + 1e-3f)
      end = stepped;
    position = end;
    const btVector3 moved = end - start;
    horizontal = btVector3(moved.x(), 0, moved.z()) / dt;
  }

  // 5. Keep to the ground, or fall.
  bool grounded = false;
  Impl::Hit ground;
  if (state.grounded) {
    const btScalar reach = m.s.step_height + m.s.skin;
    const Impl::Hit below = m.Sweep(position, position - kUp * reach);
    if (m.Supports(below)) {
      const btScalar gap = m.s.skin / std::max(below.normal.y(), kMinGapCos);
      position -= kUp * std::clamp<btScalar>(below.fraction * reach - gap, -m.s.skin, reach);
      grounded = true;
      ground = below;
    }
  }
  if (!grounded) {
    if (std::abs(vertical) > 0) {
      const Impl::Slide fall = m.SlideMove(position, kUp * vertical * dt, Impl::Mode::Fall);
      position = fall.position;
      if (fall.landed) {
        grounded = true;
        ground = fall.ground;
      } else if (fall.blocked && vertical > 0) {
        vertical = 0;  // a ceiling
      }
    }
    if (!grounded && vertical <= 0) {
      const btScalar reach = m.s.skin * 2;
      const Impl::Hit below = m.Sweep(position, position - kUp * reach);
      if (m.Supports(below)) {
        grounded = true;
        ground = below;
      }
    }
  }

  state.centre = FromBt(position);
  state.grounded = grounded;
  state.velocity = Vec3(horizontal.x(), grounded ? 0.0f : vertical, horizontal.z());
  state.ground_normal = grounded ? FromBt(ground.normal) : Vec3(0.0f, 1.0f, 0.0f);
  state.ground = grounded ? ObjectOf(ground.object) : nullptr;
  if (grounded) m.Remember(ground);
  else m.ground_id = 0;
  return turn;
}

}  // namespace platform
