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
  std::vector<float> heightData;            // the height field reads this
  btTransform shapeOffset = btTransform::getIdentity();  // collider frame → shape frame
  std::unique_ptr<btCollisionObject> object;  // static or trigger; bodies hold compound children
  bool inWorld = false;
  bool shapeDirty = true;
  bool resolveDirty = true;
  std::uint64_t chain = 0;
  Vec3 builtScale{0.0f};
  int childIndex = -1;
};

struct BodyRec : Participant {
  RigidBody* body = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::unique_ptr<btRigidBody> rb;
  std::vector<ColliderRec*> colliders;  // compound child order
  bool inWorld = false;
  bool rebuild = true;
  bool settingsDirty = true;
  std::uint64_t chain = 0;
  int depth = 0;
  // Interpolation: the pose before the last step, and the object's chain while it is drawn
  // between steps (nullopt when it shows its stepped pose).
  btTransform previous = btTransform::getIdentity();
  bool hasPrevious = false;
  std::optional<std::uint64_t> shownChain;
};

struct JointRec {
  ConfigurableJoint* joint = nullptr;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  btRigidBody* builtA = nullptr;
  btRigidBody* builtB = nullptr;
  btQuaternion frameBRotation = btQuaternion::getIdentity();  // kept from when joined
  bool dirty = true;
  bool reconnect = true;
  bool reportedMissingBody = false;
};

// Takes part in every step: vehicles apply their forces before it and read wheels after it.
class StepListener {
 public:
  virtual ~StepListener() = default;
  virtual void BeforePhysicsStep(float stepSeconds) = 0;
  virtual void AfterPhysicsStep(float stepSeconds) = 0;
  // The Bullet body of this RigidBody is about to go away; drop every reference to it.
  virtual void BodyLost(RigidBody&) {}
};

// A ray test that knows our filters: triggers, an ignored body, and which collider was hit.
struct RayResult {
  const btCollisionObject* object = nullptr;
  int childIndex = -1;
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
  btGhostPairCallback ghostPairs;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::uint64_t steps = 0;
  std::uint64_t nextId = 1;

  std::map<std::uint64_t, std::unique_ptr<ColliderRec>> colliders;
  std::map<std::uint64_t, std::unique_ptr<BodyRec>> bodies;
  std::vector<BodyRec*> bodiesByDepth;
  std::map<std::uint64_t, std::unique_ptr<JointRec>> joints;
  std::vector<StepListener*> listeners;
  bool structureDirty = true;
  bool depthDirty = true;

  // Contact bookkeeping, keyed by participant ids.
  struct TriggerPair {
    std::uint64_t lastStep = 0;
    Ref<Collider> trigger;
    Ref<SceneObject> otherActor;  // the other body's object, or the static collider's object
    std::vector<Ref<Collider>> otherColliders;
  };
  std::map<std::pair<std::uint64_t, std::uint64_t>, TriggerPair> triggerPairs;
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
                                   const btCollisionObject* ignore, const SceneObject* ignoreHierarchy = nullptr) const;
  // The collider a ray or contact touched: child index counts for bodies.
  Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;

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
  void ForgetParticipant(std::uint64_t id, bool isTrigger);
  void Queue(EventKind kind, SceneObject* target, const ContactEvent& data);
  btTransform BodyFrame(const RigidBody& body) const;

  void Deliver(EventKind kind, SceneObject& target, const ContactEvent& data);

  std::vector<PendingEvent> pending_;
  btAlignedObjectArray<btPersistentManifold*> manifoldScratch_;
};

std::uint64_t ChainHash(const SceneObject& object);

}  // namespace platform::physics_internal
