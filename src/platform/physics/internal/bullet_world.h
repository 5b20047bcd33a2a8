#pragma once
// Inside the physics world: the Bullet objects behind our components. Only platform kinds
// that extend the world (vehicles) include this; game code never does.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/engine/events.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/physics/physics_types.h"

namespace platform {
class Engine;
class SceneObject;
class Collider;
class RigidBody;
class ConfigurableJoint;
class PhysicsWorld;
}  // namespace platform

namespace platform::physics_internal {

// Broadphase groups. Every mask holds Dynamic, so queries cast with group Dynamic.
enum Group : int {
  kGroupDynamic = 1,
  kGroupStatic = 2,
  kGroupKinematic = 4,
  kGroupTrigger = 16,
};
constexpr int kMaskDynamic = -1;
constexpr int kMaskStatic = kGroupDynamic;
constexpr int kMaskKinematic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskTrigger = kGroupDynamic | kGroupKinematic;
constexpr int kMaskSolid = kGroupDynamic | kGroupStatic | kGroupKinematic;

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform MakeTransform(const Quat& r, const Vec3& p) { return btTransform(ToBt(r), ToBt(p)); }

enum class Role { Body, Static, Trigger };

// The user pointer of every Bullet collision object we make.
struct Participant {
  Role role;
  std::uint64_t id;  // registration order; keeps reports deterministic
};

struct BodyRec;

struct ColliderRec : Participant {
  Collider* collider = nullptr;
  BodyRec* owner = nullptr;  // nullptr: static geometry or a free trigger
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionShape> inner;  // the shape a wrapper (scaled mesh) points at
  std::unique_ptr<btTriangleMesh> mesh;
  std::vector<float> height_data;            // the height field reads this
  btTransform shape_offset = btTransform::getIdentity();  // collider frame → shape frame
  std::unique_ptr<btCollisionObject> object;  // static or trigger; bodies hold compound children
  bool in_world = false;
  bool shape_dirty = true;
  bool resolve_dirty = true;
  // The objects' poses last seen: a carried collider's chain covers only the objects below its
  // body's, and owner_chain is that body's chain, so a body's pose written back updates it at once.
  std::uint64_t chain = 0;
  std::uint64_t owner_chain = 0;
  Vec3 built_scale{0.0f};
  int child_index = -1;
};

struct BodyRec : Participant {
  RigidBody* body = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::unique_ptr<btRigidBody> rb;
  std::vector<ColliderRec*> colliders;  // compound child order
  std::vector<ColliderRec*> owned;      // every collider carried, triggers too
  bool in_world = false;
  bool rebuild = true;
  bool settings_dirty = true;
  std::uint64_t chain = 0;
  std::uint64_t chain_now = 0;  // while colliders are placed
  int depth = 0;
  // Interpolation: the pose before the last step, and the object's chain while it is drawn
  // between steps (nullopt when it shows its stepped pose).
  btTransform previous = btTransform::getIdentity();
  bool has_previous = false;
  std::optional<std::uint64_t> shown_chain;
};

struct JointRec {
  ConfigurableJoint* joint = nullptr;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  btRigidBody* built_a = nullptr;
  btRigidBody* built_b = nullptr;
  btQuaternion frame_b_rotation = btQuaternion::getIdentity();  // kept from when joined
  bool dirty = true;
  bool reconnect = true;
  bool reported_missing_body = false;
};

// Takes part in every step: vehicles apply their forces before it and read wheels after it.
class StepListener {
 public:
  virtual ~StepListener() = default;
  virtual void BeforePhysicsStep(float step_seconds) = 0;
  virtual void AfterPhysicsStep(float step_seconds) = 0;
  // The Bullet body of this RigidBody is about to go away; drop every reference to it.
  virtual void BodyLost(RigidBody&) {}
};

// A ray test that knows our filters: triggers, an ignored body, and which collider was hit.
struct RayResult {
  const btCollisionObject* object = nullptr;
  int child_index = -1;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};
  btScalar fraction = 1;
};

struct WorldImpl {
  explicit WorldImpl(Engine& engine);
  ~WorldImpl();

  Engine& engine;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btGhostPairCallback ghost_pairs;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::uint64_t steps = 0;
  std::uint64_t next_id = 1;

  std::map<std::uint64_t, std::unique_ptr<ColliderRec>> colliders;
  std::vector<ColliderRec*> collider_order;  // the same, in the map's order, for the walks of each step
  std::map<std::uint64_t, std::unique_ptr<BodyRec>> bodies;
  std::vector<BodyRec*> bodies_by_depth;
  std::map<std::uint64_t, std::unique_ptr<JointRec>> joints;
  std::vector<StepListener*> listeners;
  // Reused each step, so a step allocates nothing.
  std::vector<StepListener*> listeners_now;
  std::vector<char> moved_scratch;
  std::vector<BodyRec*> untouched_scratch;
  bool structure_dirty = true;
  bool depth_dirty = true;
  // The colliders were placed at this transform epoch and none has changed since: with no pose
  // changed either, placing them again would change nothing (queries sync before each cast).
  std::uint64_t colliders_resolved_at = 0;
  bool colliders_touched = true;
  // Likewise the bodies' poses, until a step or a drawing between steps changes what physics
  // holds of them.
  std::uint64_t poses_synced_at = 0;
  bool poses_synced = false;

  // Contact bookkeeping, keyed by participant ids.
  struct TriggerPair {
    std::uint64_t last_step = 0;
    Ref<Collider> trigger;
    Ref<SceneObject> other_actor;  // the other body's object, or the static collider's object
    std::vector<Ref<Collider>> other_colliders;
  };
  std::map<std::pair<std::uint64_t, std::uint64_t>, TriggerPair> trigger_pairs;
  std::set<std::pair<std::uint64_t, std::uint64_t>> touching;  // solid pairs in contact

  enum class EventKind { CollisionEnter, TriggerEnter, TriggerStay, TriggerExit };
  struct PendingEvent {
    EventKind kind;
    Ref<SceneObject> target;
    ContactEvent data;
  };

  // Brings Bullet up to date with the scene: structure, then transforms.
  void Sync();
  void Step(float seconds);
  void WriteBack();
  // Interpolated bodies: drawn between steps after a frame's steps, back on their stepped
  // pose before the next frame's (unless moved by hand meanwhile).
  void ShowBetweenSteps(float fraction);
  void ShowStepped();
  void GatherContacts();
  void SendEvents();

  std::optional<RayResult> CastRay(const btVector3& from, const btVector3& to, int mask,
                                   const btCollisionObject* ignore, const SceneObject* ignore_hierarchy = nullptr) const;
  // The collider a ray or contact touched: child index counts for bodies.
  Collider* ColliderOf(const btCollisionObject* object, int child_index) const;

  btRigidBody* BulletBody(const RigidBody& body) const;
  void AddListener(StepListener* listener);
  void RemoveListener(StepListener* listener);

  ColliderRec& AddCollider(Collider& collider);
  BodyRec& AddBody(RigidBody& body);
  JointRec& AddJoint(ConfigurableJoint& joint);
  void RemoveCollider(ColliderRec& rec);
  void RemoveBody(BodyRec& rec);
  void RemoveJoint(JointRec& rec);

  // Steps of Sync, and what they share.
  void ResolveColliders();
  void BuildShape(ColliderRec& rec);
  void PlaceLooseCollider(ColliderRec& rec);
  void RebuildBody(BodyRec& rec);
  void ApplyBodySettings(BodyRec& rec);
  void SyncBodyTransform(BodyRec& rec);
  void SyncJoints();
  void BuildJoint(JointRec& rec);
  void ForgetParticipant(std::uint64_t id, bool is_trigger);
  void SetOwner(ColliderRec& rec, BodyRec* owner);
  void Queue(EventKind kind, SceneObject* target, const ContactEvent& data);
  btTransform BodyFrame(const RigidBody& body) const;

  void Deliver(EventKind kind, SceneObject& target, const ContactEvent& data);

  std::vector<PendingEvent> pending;
  btAlignedObjectArray<btPersistentManifold*> manifold_scratch;
};

// The objects from this one up to the root (or up to stop, not counting it) with their
// transform versions: it changes when any of their poses or parents does.
std::uint64_t ChainHash(const SceneObject& object, const SceneObject* stop = nullptr);

}  // namespace platform::physics_internal
