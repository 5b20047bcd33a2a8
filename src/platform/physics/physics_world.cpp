/*
 * Keeps a Bullet world in step with the scene through one record per collider, body and joint.
 * Scene changes set dirty flags or alter an object's ChainHash, and Sync turns both into Bullet
 * calls before a step or a raycast. Step then runs the solver, copies poses back to the objects
 * and sends the gathered events. Between frames ShowBetweenSteps moves objects to blended poses,
 * and ShowStepped has to undo that before the next step. After each of its own writes the world
 * stores the new hashes, so what still differs later is a move by someone else.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/internal/bullet_world.h"
#include "platform/physics/rigid_body.h"

namespace platform {

using namespace physics_internal;

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<WorldImpl>(engine)) {}

// The body runs before impl_ is destroyed, so the records are still there to walk; WorldImpl's
// destructor takes the objects out of Bullet afterwards.
PhysicsWorld::~PhysicsWorld() {
  // Components may outlive the world: cut their links so they do not call back.
  for (auto& [id, rec] : impl_->colliders) {
    rec->collider->world_ = nullptr;
    rec->collider->rec_ = nullptr;
  }
  for (auto& [id, rec] : impl_->bodies) {
    rec->body->world_ = nullptr;
    rec->body->rec_ = nullptr;
  }
  for (auto& [id, rec] : impl_->joints) {
    rec->joint->world_ = nullptr;
    rec->joint->rec_ = nullptr;
  }
}

void PhysicsWorld::PhysicsStep(Engine&, float step_seconds) { impl_->Step(step_seconds); }
void PhysicsWorld::BeforePhysicsSteps(Engine&) { impl_->ShowStepped(); }
void PhysicsWorld::AfterPhysicsSteps(Engine&, float step_fraction) { impl_->ShowBetweenSteps(step_fraction); }

// Syncs first, so objects moved since the last step are met where they are now. Bodies merely
// drawn between steps are tested at their stepped pose instead.
std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                                const RaycastQuery& query) {
  const float length = glm::length(direction);
  // A zero direction has no heading, and its length is a divisor below.
  if (length <= 0.0f || max_distance <= 0.0f) return std::nullopt;
  impl_->Sync();
  // Normalising makes max_distance count in metres whatever the direction's length: direction (0,
  // 0, 2) with 10 ends 10 m away, and a hit at fraction 0.25 is then reported at 2.5 m.
  const Vec3 to = origin + direction / length * max_distance;
  // A body that is not in the Bullet world gives null here, and then no body is passed through.
  const btCollisionObject* ignore = query.ignore ? impl_->BulletBody(*query.ignore) : nullptr;
  const int mask = query.hit_triggers ? (kMaskSolid | kGroupTrigger) : kMaskSolid;
  auto hit = impl_->CastRay(ToBt(origin), ToBt(to), mask, ignore, query.ignore_hierarchy);
  if (!hit) return std::nullopt;
  RaycastHit out;
  // A body's colliders share one compound, so the Bullet object alone does not tell which was hit;
  // the child index does. If no collider is found, point, normal and distance are still filled in.
  Collider* collider = impl_->ColliderOf(hit->object, hit->child_index);
  out.collider = collider;
  if (collider) {
    out.object = &collider->Object();
    out.body = collider->AttachedRigidBody();
  }
  out.point = FromBt(hit->point);
  out.normal = FromBt(hit->normal);
  out.distance = hit->fraction * max_distance;
  return out;
}

Vec3 PhysicsWorld::Gravity() const { return FromBt(impl_->world.getGravity()); }

// Each Bullet body holds its own gravity, so the world's value is not enough: marking settings
// dirty makes the next Sync hand it out again, leave out bodies that do not use gravity, and wake
// those asleep.
void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->world.setGravity(ToBt(g));
  for (auto& [id, rec] : impl_->bodies) rec->settings_dirty = true;
}

std::uint64_t PhysicsWorld::StepCount() const { return impl_->steps; }

std::size_t PhysicsWorld::ColliderCount() const { return impl_->colliders.size(); }

// A second call returns the world already installed, so several callers may ask for it.
PhysicsWorld& InstallPhysics(Engine& engine) {
  if (auto* world = engine.GetSystem<PhysicsWorld>()) return *world;
  return engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
}

PhysicsWorld& RequirePhysics(Engine& engine, const char* who) {
  if (auto* world = engine.GetSystem<PhysicsWorld>()) return *world;
  throw std::logic_error(std::string(who) + " needs the physics world: call platform::InstallPhysics(engine) first");
}

namespace physics_internal {

// Folds the address and transform version of the object and its ancestors into one number, up to
// but not including stop, or to the root when stop is null. A different result means that
// something in the chain moved or was reparented. When object is stop itself the loop does not run
// and the start value comes back, so a collider on its body's own object does not seem to move
// within the body.
std::uint64_t ChainHash(const SceneObject& object, const SceneObject* stop) {
  std::uint64_t h = 1469598103934665603ull;
  const SceneObject* o = &object;
  for (; o && o != stop; o = o->Parent()) {
    h = (h ^ reinterpret_cast<std::uintptr_t>(o)) * 1099511628211ull;
    h = (h ^ o->TransformVersion()) * 1099511628211ull;
  }
  // No longer below stop: a parent changed, which the chain must show.
  if (stop && !o) h = (h ^ 1u) * 1099511628211ull;
  return h;
}

WorldImpl::WorldImpl(Engine& e) : engine(e) {
  // Bullet's ghost objects learn their overlaps through this callback; without it the triggers'
  // pair lists would stay empty.
  broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghost_pairs);
  world.setGravity(btVector3(0, -9.81f, 0));
  // Two friction directions per contact, kept from step to step: with one, a load on a moving
  // deck creeps along it step by step, though its friction should hold it.
  world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
}

// The world holds raw pointers to all of these, so they leave it before their records free them.
// Constraints go first because they refer to the bodies.
WorldImpl::~WorldImpl() {
  for (auto& [id, j] : joints)
    if (j->constraint) world.removeConstraint(j->constraint.get());
  for (auto& [id, b] : bodies)
    if (b->in_world) world.removeRigidBody(b->rb.get());
  for (auto& [id, c] : colliders)
    if (c->in_world) world.removeCollisionObject(c->object.get());
}

// Makes the record alone: shape and Bullet object come with the next Sync, which structure_dirty
// forces to look at the collider. Static is provisional, until ResolveColliders has searched for a
// body above it.
ColliderRec& WorldImpl::AddCollider(Collider& collider) {
  auto rec = std::make_unique<ColliderRec>();
  rec->id = next_id++;
  rec->role = collider.IsTrigger() ? Role::Trigger : Role::Static;
  rec->collider = &collider;
  // The record lives on the heap, so this reference and the raw pointers kept elsewhere stay valid
  // when the map takes ownership.
  auto& ref = *rec;
  colliders.emplace(ref.id, std::move(rec));
  collider_order.push_back(&ref);  // ids only grow: the order stays the map's
  structure_dirty = true;
  return ref;
}

// A new body may claim colliders already registered on its object or below it; structure_dirty
// makes ResolveColliders search for the owner of each one again.
BodyRec& WorldImpl::AddBody(RigidBody& body) {
  auto rec = std::make_unique<BodyRec>();
  rec->id = next_id++;
  rec->role = Role::Body;
  rec->body = &body;
  auto& ref = *rec;
  bodies.emplace(ref.id, std::move(rec));
  structure_dirty = true;
  depth_dirty = true;
  return ref;
}

JointRec& WorldImpl::AddJoint(ConfigurableJoint& joint) {
  auto rec = std::make_unique<JointRec>();
  rec->joint = &joint;
  auto& ref = *rec;
  joints.emplace(next_id++, std::move(rec));
  return ref;
}

void WorldImpl::RemoveCollider(ColliderRec& rec) {
  if (rec.owner) rec.owner->rebuild = true;
  if (rec.in_world) world.removeCollisionObject(rec.object.get());
  rec.in_world = false;
  ForgetParticipant(rec.id, rec.role == Role::Trigger);
  // The compound still points at this shape until its body is rebuilt: rebuild now.
  if (rec.owner) {
    std::erase(rec.owner->owned, &rec);
    auto& children = rec.owner->colliders;
    children.erase(std::remove(children.begin(), children.end(), &rec), children.end());
    RebuildBody(*rec.owner);
  }
  std::erase(collider_order, &rec);
  colliders.erase(rec.id);
}

void WorldImpl::RemoveBody(BodyRec& rec) {
  // Iterates over a copy, since a listener may remove itself from the list while it is told.
  for (auto* listener : std::vector<StepListener*>(listeners)) listener->BodyLost(*rec.body);
  // A constraint points at its two bodies, so it has to go before this one is freed. The joint's
  // record stays, with reconnect set.
  for (auto& [id, j] : joints)
    if (j->constraint && (j->built_a == rec.rb.get() || j->built_b == rec.rb.get())) {
      world.removeConstraint(j->constraint.get());
      j->constraint.reset();
      j->built_a = j->built_b = nullptr;
      j->reconnect = true;
    }
  if (rec.in_world) world.removeRigidBody(rec.rb.get());
  for (auto& [id, c] : colliders)
    if (c->owner == &rec) {
      // The collider outlives its body. Marked this way, the next ResolveColliders gives it to a
      // body further up or makes it static.
      c->owner = nullptr;
      c->resolve_dirty = true;
      colliders_touched = true;
    }
  ForgetParticipant(rec.id, false);
  std::erase(bodies_by_depth, &rec);
  bodies.erase(rec.id);
  structure_dirty = true;
}

// The record does not carry its map key, so it is found by address. The constraint leaves the
// world first, as erasing the record frees it.
void WorldImpl::RemoveJoint(JointRec& rec) {
  if (rec.constraint) world.removeConstraint(rec.constraint.get());
  for (auto it = joints.begin(); it != joints.end(); ++it)
    if (it->second.get() == &rec) {
      joints.erase(it);
      break;
    }
}

// Keeps rec.owner and the owner's owned list in agreement, so change the owner through here. The
// early return also prevents a second entry in the list.
void WorldImpl::SetOwner(ColliderRec& rec, BodyRec* owner) {
  if (rec.owner == owner) return;
  if (rec.owner) std::erase(rec.owner->owned, &rec);
  rec.owner = owner;
  if (owner) owner->owned.push_back(&rec);
}

void WorldImpl::AddListener(StepListener* listener) { listeners.push_back(listener); }
void WorldImpl::RemoveListener(StepListener* listener) { std::erase(listeners, listener); }

btRigidBody* WorldImpl::BulletBody(const RigidBody& body) const {
  return body.rec_ && body.rec_->in_world ? body.rec_->rb.get() : nullptr;
}

// Bullet puts a body's origin at its centre of mass, the scene at the object's own origin. An
// unrotated object at y = 1 with scale 2 and centre of mass (0, 0.5, 0) gets a frame at y = 2;
// WriteBack subtracts the same offset to return to y = 1.
btTransform WorldImpl::BodyFrame(const RigidBody& body) const {
  const SceneObject& o = body.Object();
  const Quat r = o.WorldRotation();
  return MakeTransform(r, o.WorldPosition() + r * (body.CenterOfMass() * o.WorldScale()));
}

// ---- Sync: scene → Bullet ----

void WorldImpl::Sync() {
  const std::uint64_t epoch = engine.TransformEpoch();
  // With the same transform epoch, no step or drawing since and no new components, no pose can
  // have changed, and the hashing per body is skipped.
  const bool poses_held = poses_synced && !structure_dirty && epoch == poses_synced_at;
  // Colliders come before bodies because resolving them can mark a body for rebuild, and joints
  // come last because they connect the finished bodies.
  ResolveColliders();
  for (auto& [id, b] : bodies) {
    // Read beforehand, as RebuildBody clears the flag.
    const bool rebuilt = b->rebuild;
    if (b->rebuild) RebuildBody(*b);
    if (b->settings_dirty) ApplyBodySettings(*b);
    if (!poses_held || rebuilt) SyncBodyTransform(*b);
  }
  poses_synced_at = epoch;
  poses_synced = true;
  if (depth_dirty) {
    bodies_by_depth.clear();
    for (auto& [id, b] : bodies) bodies_by_depth.push_back(b.get());
    // Stable, so bodies of equal depth keep the map's order.
    std::stable_sort(bodies_by_depth.begin(), bodies_by_depth.end(),
                     [](const BodyRec* a, const BodyRec* b) { return a->depth < b->depth; });
    depth_dirty = false;
  }
  SyncJoints();
  structure_dirty = false;
}

// Decides for each changed collider which body owns it and what role it has, rebuilds its shape if
// needed, then places it: a body's collider by marking the body for rebuild, a static one or a
// trigger directly in the world. Returns at once if nothing was touched and the epoch is
// unchanged.
void WorldImpl::ResolveColliders() {
  const std::uint64_t epoch = engine.TransformEpoch();
  if (!structure_dirty && !colliders_touched && epoch == colliders_resolved_at) return;
  colliders_resolved_at = epoch;
  colliders_touched = false;
  // Hashed once per body here, since several colliders may share an owner.
  for (auto& [id, b] : bodies) b->chain_now = ChainHash(b->body->Object());
  // Two hashes per collider: its chain below the owner, and the owner's own chain. Without an
  // owner the first runs to the root and the second is 0.
  const auto chain_of = [](const ColliderRec& rec) {
    const SceneObject& o = rec.collider->Object();
    if (!rec.owner) return std::pair<std::uint64_t, std::uint64_t>{ChainHash(o), 0};
    return std::pair<std::uint64_t, std::uint64_t>{ChainHash(o, &rec.owner->body->Object()), rec.owner->chain_now};
  };
  for (ColliderRec* rec_ptr : collider_order) {
    ColliderRec& rec = *rec_ptr;
    Collider& c = *rec.collider;
    // A query between frames sees bodies drawn between steps, at poses physics does not have:
    // their colliders are placed once the bodies are back on their steps.
    if (rec.role == Role::Body && rec.owner && rec.owner->shown_chain && !rec.resolve_dirty && !structure_dirty)
      continue;
    auto chain = chain_of(rec);
    const bool moved = chain.first != rec.chain || chain.second != rec.owner_chain;
    if (moved || rec.resolve_dirty || structure_dirty) {
      BodyRec* owner = nullptr;
      // The nearest registered body wins, starting at the collider's own object. A body without a
      // record is passed over.
      for (SceneObject* o = &c.Object(); o && !owner; o = o->Parent())
        if (auto* rb = o->GetComponent<RigidBody>(); rb && rb->rec_) owner = rb->rec_;
      // A trigger stays a trigger even under a body: it has an owner but does not become part of
      // the compound.
      const Role role = c.IsTrigger() ? Role::Trigger : (owner ? Role::Body : Role::Static);
      if (owner != rec.owner || role != rec.role) {
        // Both bodies change shape: the old one loses this collider, the new one gains it.
        if (rec.owner) rec.owner->rebuild = true;
        if (owner && role != Role::Trigger) owner->rebuild = true;
        // A collider joining a body must lose its loose object, or it would be in the world twice.
        // A trigger that merely changes owner keeps its ghost.
        if (rec.in_world && (role == Role::Body || role != rec.role)) {
          world.removeCollisionObject(rec.object.get());
          rec.in_world = false;
          ForgetParticipant(rec.id, rec.role == Role::Trigger);
        }
        // Triggers use a ghost object and statics a plain one, so the old object cannot serve the
        // new role.
        if (role != rec.role) rec.object.reset();
        SetOwner(rec, owner);
        rec.role = role;
        // The first hash stops at the owner, so a new owner calls for new hashes.
        chain = chain_of(rec);
      }
      const Vec3 scale = glm::abs(c.Object().WorldScale());
      // Size is built into the shape, so a new scale needs a new shape, while a move or turn does
      // not.
      if (scale != rec.built_scale) rec.shape_dirty = true;
      if (rec.shape_dirty) {
        BuildShape(rec);
        if (rec.owner && rec.role == Role::Body) rec.owner->rebuild = true;
      }
      if (rec.role == Role::Body) {
        if (moved && !rec.owner->rebuild && rec.child_index >= 0 && rec.owner->compound) {
          // A collider moved within its body: refresh its place in the compound.
          const btTransform local = BodyFrame(*rec.owner->body).inverse() *
                                    MakeTransform(c.Object().WorldRotation(), c.Object().WorldPosition()) *
                                    rec.shape_offset;
          // Read back from world poses, the place is off by float rounding, which grows with the
          // distance from the origin (and a body drawn between steps, turning, shows it every
          // frame); only a real move, a millimetre or half a degree or more, rebuilds the body.
          const btTransform& was = rec.owner->compound->getChildTransform(rec.child_index);
          // Squared length: 1e-6 m² is 1 mm. The dot product is the cosine of half the angle, so 1
          // - 1e-5 means about 0.26 degrees half, 0.51 whole; abs is there because q and -q are
          // the same rotation. The comparison is with the place last built, not last seen, so slow
          // small moves add up until they cross the limit.
          if ((local.getOrigin() - was.getOrigin()).length2() > 1e-6f ||
              std::abs(local.getRotation().dot(was.getRotation())) < 1.0f - 1e-5f)
            rec.owner->rebuild = true;
        }
      } else {
        PlaceLooseCollider(rec);
      }
      rec.chain = chain.first;
      rec.owner_chain = chain.second;
      rec.resolve_dirty = false;
    } else if (rec.role == Role::Trigger && rec.owner && rec.in_world) {
      // WriteBack and ShowStepped store the body's new hash in its owned colliders, so a trigger
      // carried by its body looks unmoved above. Its ghost still has to follow, which happens
      // here.
      rec.object->setWorldTransform(MakeTransform(c.Object().WorldRotation(), c.Object().WorldPosition()) *
                                    rec.shape_offset);
    }
  }
}

// Builds the Bullet shape with the object's scale worked in. On bad input it logs the object's
// path and leaves the shape null: a body's compound then leaves the collider out, and
// PlaceLooseCollider takes it out of the world. As shape_dirty is already cleared, the error is
// not repeated at each Sync.
void WorldImpl::BuildShape(ColliderRec& rec) {
  Collider& c = *rec.collider;
  const ShapeDesc d = c.Shape();
  // Absolute, so a mirrored object does not give negative sizes.
  const Vec3 s = glm::abs(c.Object().WorldScale());
  rec.built_scale = s;
  rec.shape_dirty = false;
  // The shape goes first, because terrain and mesh shapes read the buffers released after it.
  rec.shape.reset();
  rec.inner.reset();
  rec.mesh.reset();
  rec.height_data.clear();
  rec.shape_offset = btTransform(btQuaternion::getIdentity(), ToBt(c.Center() * s));
  auto fail = [&](const std::string& what) {
    engine.Log().Error(c.Object().Path() + ": " + what);
  };
  const int a = static_cast<int>(d.axis);
  // The larger scale of the two axes across the shape's own, as its round section cannot become an
  // ellipse. With a = 1 and scale (2, 5, 3) it compares 3 and 2 and gives 3.
  auto across = [&](float x, float y, float z) {
    const float v[3] = {x, y, z};
    return std::max(v[(a + 1) % 3], v[(a + 2) % 3]);
  };
  switch (d.kind) {
    case ShapeDesc::Kind::Box: {
      const Vec3 half = glm::max(d.size * s * 0.5f, Vec3(0.001f));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin must fit inside the box: half sizes (0.5, 0.01, 0.5) give 0.005 rather than
      // 0.04.
      box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
      rec.shape = std::move(box);
      break;
    }
    case ShapeDesc::Kind::Sphere:
      rec.shape = std::make_unique<btSphereShape>(std::max(0.001f, d.radius * std::max({s.x, s.y, s.z})));
      break;
    case ShapeDesc::Kind::Capsule: {
      const float r = std::max(0.001f, d.radius * across(s.x, s.y, s.z));
      // Bullet measures a capsule between the centres of its caps, so both radii come off: height
      // 2 and radius 0.5 give 1. A height below the diameter gives 0, which is a sphere.
      const float h = std::max(0.0f, d.height * s[a] - 2.0f * r);
      if (d.axis == Axis::X) rec.shape = std::make_unique<btCapsuleShapeX>(r, h);
      else if (d.axis == Axis::Y) rec.shape = std::make_unique<btCapsuleShape>(r, h);
      else rec.shape = std::make_unique<btCapsuleShapeZ>(r, h);
      break;
    }
    case ShapeDesc::Kind::Cylinder: {
      const float r = std::max(0.001f, d.radius * across(s.x, s.y, s.z));
      // Bullet takes half sizes for a cylinder, so a height of 2 becomes 1.
      const float h = std::max(0.001f, d.height * s[a] * 0.5f);
      if (d.axis == Axis::X) rec.shape = std::make_unique<btCylinderShapeX>(btVector3(h, r, r));
      else if (d.axis == Axis::Y) rec.shape = std::make_unique<btCylinderShape>(btVector3(r, h, r));
      else rec.shape = std::make_unique<btCylinderShapeZ>(btVector3(r, r, h));
      break;
    }
    case ShapeDesc::Kind::HeightField: {
      if (rec.owner && !c.IsTrigger()) return fail("a terrain collider cannot be part of a moving body");
      // Negative counts become 0 before the conversion, which would otherwise turn them into huge
      // unsigned numbers.
      const std::size_t expected = static_cast<std::size_t>(std::max(d.samples_x, 0)) * std::max(d.samples_z, 0);
      if (d.samples_x < 2 || d.samples_z < 2 || !d.heights || d.heights->size() != expected)
        return fail("terrain needs at least 2x2 samples and samplesX*samplesZ heights (" + std::to_string(expected) +
                    " expected, " + std::to_string(d.heights ? d.heights->size() : 0) + " given)");
      const float height_scale = d.size.y * s.y;
      // Both start at 0, so the range includes height zero even if all samples lie above or below
      // it.
      float lo = 0.0f, hi = 0.0f;
      rec.height_data.reserve(expected);
      for (float h : *d.heights) {
        rec.height_data.push_back(h * height_scale);
        lo = std::min(lo, h * height_scale);
        hi = std::max(hi, h * height_scale);
      }
      // Bullet reads the heights in place rather than copying them, so height_data must live,
      // unchanged, as long as the shape.
      auto field = std::make_unique<btHeightfieldTerrainShape>(d.samples_x, d.samples_z, rec.height_data.data(), 1.0f,
                                                               lo, hi, 1, PHY_FLOAT, false);
      const float sx = d.size.x * s.x, sz = d.size.z * s.z;
      // n samples have n - 1 gaps: 5 samples over 20 m are 5 m apart. The vertical scale is 1
      // because the heights are already scaled.
      field->setLocalScaling(btVector3(sx / (d.samples_x - 1), 1.0f, sz / (d.samples_z - 1)));
      rec.shape = std::move(field);
      // Bullet centres the field on its bounds; ours starts at the object's corner.
      rec.shape_offset.setOrigin(rec.shape_offset.getOrigin() + btVector3(sx * 0.5f, (lo + hi) * 0.5f, sz * 0.5f));
      break;
    }
    case ShapeDesc::Kind::Mesh: {
      if (rec.owner && !c.IsTrigger()) return fail("a mesh collider cannot be part of a moving body");
      if (!d.vertices || !d.indices || d.indices->empty() || d.indices->size() % 3 != 0)
        return fail("mesh needs vertices and a multiple of three indices");
      auto mesh = std::make_unique<btTriangleMesh>();
      const auto& v = *d.vertices;
      const auto& idx = *d.indices;
      for (std::size_t i = 0; i < idx.size(); i += 3) {
        // Indices are checked before the vertices are read. A bad one drops the half-built mesh
        // and leaves the collider without a shape.
        for (std::size_t k = 0; k < 3; ++k)
          if (idx[i + k] < 0 || static_cast<std::size_t>(idx[i + k]) >= v.size())
            return fail("mesh index " + std::to_string(idx[i + k]) + " is outside its " + std::to_string(v.size()) +
                        " vertices");
        mesh->addTriangle(ToBt(v[idx[i]] * s), ToBt(v[idx[i + 1]] * s), ToBt(v[idx[i + 2]] * s));
      }
      // The shape refers to the triangle mesh without owning it, so the record keeps the mesh
      // alongside.
      rec.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
      rec.mesh = std::move(mesh);
      break;
    }
  }
}

// Puts a static collider or trigger into the world, or brings it up to date there. A body's
// colliders do not come here, as they live in its compound.
void WorldImpl::PlaceLooseCollider(ColliderRec& rec) {
  SceneObject& o = rec.collider->Object();
  if (!rec.shape) {
    if (rec.in_world) world.removeCollisionObject(rec.object.get());
    rec.in_world = false;
    return;
  }
  const bool trigger = rec.role == Role::Trigger;
  if (!rec.object) {
    if (trigger) {
      // A ghost keeps a list of what overlaps it. Without contact response things pass through it,
      // and with deactivation disabled it does not fall asleep.
      rec.object = std::make_unique<btPairCachingGhostObject>();
      rec.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
      rec.object->setActivationState(DISABLE_DEACTIVATION);
    } else {
      rec.object = std::make_unique<btCollisionObject>();
      rec.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    // Cast to the shared base before it becomes void*: whoever reads the pointer back cannot know
    // whether a collider or a body is behind it, and the base may sit at another address than the
    // record.
    rec.object->setUserPointer(static_cast<Participant*>(&rec));
  }
  // Bullet caches pair data made for the old shape; taking the object out and adding it again
  // discards that.
  if (rec.in_world && rec.object->getCollisionShape() != rec.shape.get()) {
    world.removeCollisionObject(rec.object.get());
    rec.in_world = false;
  }
  rec.object->setCollisionShape(rec.shape.get());
  rec.object->setFriction(rec.collider->Friction());
  rec.object->setRestitution(rec.collider->Restitution());
  rec.object->setWorldTransform(MakeTransform(o.WorldRotation(), o.WorldPosition()) * rec.shape_offset);
  if (!rec.in_world) {
    world.addCollisionObject(rec.object.get(), trigger ? kGroupTrigger : kGroupStatic,
                             trigger ? kMaskTrigger : kMaskStatic);
    rec.in_world = true;
  } else {
    // Refreshes the bounds now, so a raycast before the next step finds the collider in its new
    // place.
    world.updateSingleAabb(rec.object.get());
  }
}

// Gives the body a new compound, mass and collision group from its present colliders. An existing
// btRigidBody is reused, not replaced, so pointers to it held by joints stay good.
void WorldImpl::RebuildBody(BodyRec& b) {
  RigidBody& body = *b.body;
  b.rebuild = false;
  // The pending values serve the first build; later ones carry over the velocity Bullet has
  // reached. A kinematic body gets neither.
  Vec3 velocity = body.pending_velocity_, angular = body.pending_angular_velocity_;
  if (b.rb) {
    velocity = FromBt(b.rb->getLinearVelocity());
    angular = FromBt(b.rb->getAngularVelocity());
  }
  // Bullet chooses the group and how it treats the body when it is added, so the body has to leave
  // and come back for these to change.
  if (b.in_world) world.removeRigidBody(b.rb.get());
  b.in_world = false;

  const btTransform frame = BodyFrame(body);
  const btTransform to_body = frame.inverse();
  auto compound = std::make_unique<btCompoundShape>();
  b.colliders.clear();
  for (auto& [id, c] : colliders) {
    if (c->owner != &b || c->role != Role::Body) continue;
    // -1 means not in the compound, and a collider without a shape keeps it. Otherwise the index
    // equals the position in b.colliders, because both lists grow together.
    c->child_index = -1;
    if (!c->shape) continue;
    const SceneObject& o = c->collider->Object();
    compound->addChildShape(to_body * MakeTransform(o.WorldRotation(), o.WorldPosition()) * c->shape_offset,
                            c->shape.get());
    c->child_index = static_cast<int>(b.colliders.size());
    b.colliders.push_back(c.get());
  }
  btCollisionShape* shape = compound.get();
  // A body without usable colliders still falls and moves; it just touches nothing.
  if (b.colliders.empty()) {
    if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
    shape = b.empty.get();
  }
  const bool kinematic = body.IsKinematic();
  // Mass 0 means immovable to Bullet, so a dynamic body gets at least 1e-4.
  const btScalar mass = kinematic ? 0.0f : std::max(body.Mass(), 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    // An empty shape has no size to derive inertia from, and zero would keep the body from
    // turning. A mass of 10 gives 1 about each axis.
    if (b.colliders.empty()) inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f);
    else compound->calculateLocalInertia(mass, inertia);
  }
  if (!b.rb) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserPointer(static_cast<Participant*>(&b));
  } else {
    b.rb->setCollisionShape(shape);
    b.rb->setMassProps(mass, inertia);
    b.rb->updateInertiaTensor();
  }
  b.compound = std::move(compound);  // the old compound goes only after the body lets go of it
  int flags = b.rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.rb->setCollisionFlags(flags);
  b.rb->setActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  b.rb->setDeactivationTime(0);
  b.rb->setWorldTransform(frame);
  b.rb->setInterpolationWorldTransform(frame);
  if (!b.colliders.empty()) {
    // Bullet has one friction and one restitution per body, so the first collider's values hold
    // for the whole compound.
    b.rb->setFriction(b.colliders.front()->collider->Friction());
    b.rb->setRestitution(b.colliders.front()->collider->Restitution());
  }
  world.addRigidBody(b.rb.get(), kinematic ? kGroupKinematic : kGroupDynamic, kinematic ? kMaskKinematic : kMaskDynamic);
  b.in_world = true;
  if (!kinematic) {
    b.rb->setLinearVelocity(ToBt(velocity));
    b.rb->setAngularVelocity(ToBt(angular));
  }
  // Adding a body makes Bullet give it the world's gravity, so the body's own settings have to be
  // applied again. The stored hash marks the pose just read as known, not as a new move.
  b.settings_dirty = true;
  b.chain = ChainHash(body.Object());
  depth_dirty = true;
}

void WorldImpl::ApplyBodySettings(BodyRec& b) {
  b.settings_dirty = false;
  if (!b.rb) return;
  RigidBody& body = *b.body;
  btRigidBody& rb = *b.rb;
  // Mass, flags and collision group all depend on this, so a rebuild makes the switch.
  if (body.IsKinematic() != rb.isKinematicObject()) {
    b.rebuild = true;
    RebuildBody(b);
    return;
  }
  // Bullet multiplies velocity by (1 - damping)^dt, so this form leaves exp(-drag * t) after t
  // seconds, whatever the step length: drag 1 gives damping 0.632 and keeps 36.8% after one
  // second. Negative drag counts as 0.
  rb.setDamping(1.0f - std::exp(-std::max(body.Drag(), 0.0f)), 1.0f - std::exp(-std::max(body.AngularDrag(), 0.0f)));
  const BodyConstraints k = body.Constraints();
  const btVector3 linear(k.Has(BodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                         k.Has(BodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                         k.Has(BodyConstraints::FreezePositionZ) ? 0.0f : 1.0f);
  const btVector3 angular(k.Has(BodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                          k.Has(BodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                          k.Has(BodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f);
  rb.setLinearFactor(linear);
  rb.setAngularFactor(angular);
  // The factors hold back what is added from now on; speed the body already had along a frozen
  // axis is removed here.
  rb.setLinearVelocity(rb.getLinearVelocity() * linear);
  rb.setAngularVelocity(rb.getAngularVelocity() * angular);
  if (body.UseGravity()) {
    // The flag tells Bullet not to overwrite this body's gravity when the world's is set or the
    // body is added.
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(world.getGravity());
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  // A sleeping body would not respond to new gravity or a released axis until something hit it.
  if (!body.IsKinematic()) rb.activate(true);
}

void WorldImpl::SyncBodyTransform(BodyRec& b) {
  if (!b.rb) return;
  const SceneObject& o = b.body->Object();
  const std::uint64_t chain = ChainHash(o);
  // Drawn between steps and not touched since (a query between frames): physics keeps its pose.
  if (b.shown_chain && chain == *b.shown_chain) return;
  if (b.rb->isKinematicObject()) {
    // The interpolation transform is left alone on purpose of measurement: Bullet takes a
    // kinematic body's velocity from the difference between it and this pose.
    b.rb->setWorldTransform(BodyFrame(*b.body));
  } else if (chain != b.chain) {
    // Moved by hand (or with a parent): teleport, keeping the velocity.
    const btTransform frame = BodyFrame(*b.body);
    // Setting both transforms makes this a jump rather than a movement.
    b.rb->setWorldTransform(frame);
    b.rb->setInterpolationWorldTransform(frame);
    b.rb->activate(true);
    world.updateSingleAabb(b.rb.get());
  }
  if (chain != b.chain) {
    int depth = 0;
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) ++depth;
    if (depth != b.depth) depth_dirty = true;
    b.depth = depth;
  }
  b.chain = chain;
}

// ---- Step ----

void WorldImpl::Step(float seconds) {
  Sync();
  ++steps;
  // Recorded after Sync, so a teleport is already in the previous pose and is not drawn as a
  // glide.
  for (BodyRec* b : bodies_by_depth)
    if (b->in_world && b->body->Interpolate()) {
      b->previous = b->rb->getWorldTransform();
      b->has_previous = true;
    }
  // A copy: a listener may leave (or another join) while they are called.
  listeners_now = listeners;
  for (auto* listener : listeners_now) listener->BeforePhysicsStep(seconds);
  // With 0 substeps Bullet takes exactly one step of the given length and keeps no leftover time
  // of its own.
  world.stepSimulation(seconds, 0, seconds);
  poses_synced = false;
  WriteBack();
  listeners_now = listeners;
  for (auto* listener : listeners_now) listener->AfterPhysicsStep(seconds);
  GatherContacts();
  SendEvents();
}

void WorldImpl::WriteBack() {
  for (BodyRec* b : bodies_by_depth) {
    // Kinematic bodies follow their objects, not the reverse, and a sleeping body has not moved.
    if (!b->in_world || b->rb->isKinematicObject() || !b->rb->isActive()) continue;
    SceneObject& o = b->body->Object();
    const btTransform& t = b->rb->getWorldTransform();
    const Quat r = FromBt(t.getRotation());
    o.SetWorldRotation(r);
    o.SetWorldPosition(FromBt(t.getOrigin()) - r * (b->body->CenterOfMass() * o.WorldScale()));
  }
  // Our own writes are not moves by hand.
  for (BodyRec* b : bodies_by_depth) {
    // A second pass, because a write to one object changes the hash of every body below it. Owned
    // colliders get the hash too, or they would all be resolved again at the next Sync.
    b->chain = ChainHash(b->body->Object());
    for (ColliderRec* c : b->owned) c->owner_chain = b->chain;
  }
}

namespace {
// has_previous is set by the first step taken with interpolation on, so there is a pose to blend
// from.
bool Interpolated(const BodyRec& b) {
  return b.in_world && b.has_previous && b.body->Interpolate() && !b.rb->isKinematicObject();
}
}  // namespace

void WorldImpl::ShowBetweenSteps(float fraction) {
  poses_synced = false;
  if (std::none_of(bodies_by_depth.begin(), bodies_by_depth.end(), [](const BodyRec* b) { return Interpolated(*b); })) return;
  // A body moved by hand since the step keeps that move: it is neither drawn between steps
  // nor put back afterwards.
  std::vector<char>& moved = moved_scratch;
  moved.clear();
  // Hashed for all bodies before the first write below, which would make carried bodies look moved
  // by hand.
  for (BodyRec* b : bodies_by_depth) moved.push_back(b->chain != ChainHash(b->body->Object()));
  const btScalar t = std::clamp(fraction, 0.0f, 1.0f);
  // Parents first: a body's object may carry another's.
  for (std::size_t i = 0; i < bodies_by_depth.size(); ++i) {
    BodyRec* b = bodies_by_depth[i];
    if (moved[i] || !Interpolated(*b)) continue;
    const btTransform& now = b->rb->getWorldTransform();
    // Draws between the last two steps, up to one step behind: from x = 1 to x = 2 with t = 0.25
    // gives 1.25. Bullet's own pose is not changed.
    const btVector3 origin = b->previous.getOrigin().lerp(now.getOrigin(), t);
    const Quat r = FromBt(b->previous.getRotation().slerp(now.getRotation(), t));
    SceneObject& o = b->body->Object();
    o.SetWorldRotation(r);
    o.SetWorldPosition(FromBt(origin) - r * (b->body->CenterOfMass() * o.WorldScale()));
  }
  // Also covers bodies that are not interpolated, as an ancestor's drawing may have carried them
  // and changed their hash.
  for (std::size_t i = 0; i < bodies_by_depth.size(); ++i)
    if (!moved[i]) bodies_by_depth[i]->shown_chain = ChainHash(bodies_by_depth[i]->body->Object());
}

// Puts drawn objects back on their stepped poses before new steps. A body touched since it was
// drawn is left where it is, and with shown_chain cleared the next Sync takes the change as a
// teleport.
void WorldImpl::ShowStepped() {
  poses_synced = false;
  // Which were left alone since they were drawn, before any is put back.
  std::vector<BodyRec*>& untouched = untouched_scratch;
  untouched.clear();
  for (BodyRec* b : bodies_by_depth) {
    if (!b->shown_chain) continue;
    if (b->in_world && *b->shown_chain == ChainHash(b->body->Object())) untouched.push_back(b);
    b->shown_chain.reset();
  }
  if (untouched.empty()) return;
  for (BodyRec* b : untouched) {
    // Had no blended pose of its own, but stays in the list: its hash changes when an ancestor is
    // put back, and is stored below.
    if (!Interpolated(*b)) continue;
    const btTransform& t = b->rb->getWorldTransform();
    const Quat r = FromBt(t.getRotation());
    SceneObject& o = b->body->Object();
    o.SetWorldRotation(r);
    o.SetWorldPosition(FromBt(t.getOrigin()) - r * (b->body->CenterOfMass() * o.WorldScale()));
  }
  // Back where physics has them: not moves by hand.
  for (BodyRec* b : untouched) {
    b->chain = ChainHash(b->body->Object());
    for (ColliderRec* c : b->owned) c->owner_chain = b->chain;
  }
}

}  // namespace physics_internal
}  // namespace platform
