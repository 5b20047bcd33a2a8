// Contact reports: collision begin from Bullet's manifolds, trigger enter / stay / exit from
// the ghost objects' overlaps. Gathered after each step, sent once the bookkeeping is done.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/internal/bullet_world.h"
#include "platform/physics/rigid_body.h"

namespace platform::physics_internal {

namespace {

// Turns what Bullet found in a step into queued events, and answers ray casts against the same
// world. GatherContacts collects the pairs found now, compares them with those remembered in
// touching and trigger_pairs, queues the differences through Queue, then replaces the remembered
// sets. SendEvents later passes the queue to Deliver, so component callbacks run outside the
// gathering loops. ForgetParticipant takes a departing id out of both sets. CastRay uses none of
// this bookkeeping; the object and child index it returns are the kind of arguments ColliderOf
// turns into a collider.
constexpr btScalar kTouchDistance = 0.01f;  // m; Bullet keeps resting points slightly apart

Participant* ParticipantOf(const btCollisionObject* object) {
  return object ? static_cast<Participant*>(object->getUserPointer()) : nullptr;
}

// The object that stands for a participant: the body's, or the collider's own.
SceneObject* ActorObject(Participant* p) {
  // The role decides which record the base pointer is cast to: Static and Trigger are both
  // ColliderRec, so a wrong role here would read the wrong type.
  if (p->role == Role::Body) return &static_cast<BodyRec*>(p)->body->Object();
  return &static_cast<ColliderRec*>(p)->collider->Object();
}

// Keeps the order of first sight, which matters because the front entry becomes the event's
// otherCollider. Null is ignored.
void AddUnique(std::vector<Ref<Collider>>& list, Collider* c) {
  if (!c) return;
  for (auto& r : list)
    if (r.Get() == c) return;
  list.emplace_back(c);
}

btVector3 VelocityAt(const btCollisionObject* object, const btVector3& point) {
  // Bullet wants the point as an offset from the centre of mass and adds spin to linear motion: 2
  // m/s along x plus 3 rad/s about y, at 1 m along z, gives 5 m/s along x. Objects that are not
  // rigid bodies count as still.
  if (auto* rb = btRigidBody::upcast(object)) return rb->getVelocityInLocalPoint(point - rb->getCenterOfMassPosition());
  return btVector3(0, 0, 0);
}

// One pair's contact, merged over its manifolds and points. Side a is the participant with the
// lower id, whichever way round Bullet stored the pair.
struct StepContact {
  Participant* a = nullptr;
  Participant* b = nullptr;
  std::vector<Ref<Collider>> colliders_a, colliders_b;
  btVector3 point{0, 0, 0}, normal_on_b{0, 1, 0}, velocity_a{0, 0, 0}, velocity_b{0, 0, 0};
  // Signed distance of the deepest point so far, negative when penetrating. The huge start value
  // lets the first touching point win.
  btScalar depth = 1e30f;
};

}  // namespace

Collider* WorldImpl::ColliderOf(const btCollisionObject* object, int child_index) const {
  Participant* p = ParticipantOf(object);
  if (!p) return nullptr;
  // A loose collider is its own collision object, so the child index means nothing for it.
  if (p->role != Role::Body) return static_cast<ColliderRec*>(p)->collider;
  auto* b = static_cast<BodyRec*>(p);
  // The index follows the compound's child order, which b->colliders mirrors. An index out of
  // range, such as -1, falls back to the first collider, and a body with none gives nullptr.
  if (child_index >= 0 && child_index < static_cast<int>(b->colliders.size())) return b->colliders[child_index]->collider;
  return b->colliders.empty() ? nullptr : b->colliders.front()->collider;
}

void WorldImpl::GatherContacts() {
  // Collisions: every manifold between two solid participants with a touching point.
  std::map<std::pair<std::uint64_t, std::uint64_t>, StepContact> now;
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // One side without contact response is enough to leave the pair out; triggers are handled by
    // the second half of this method.
    if ((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) continue;
    Participant* p0 = ParticipantOf(o0);
    Participant* p1 = ParticipantOf(o1);
    if (!p0 || !p1 || p0 == p1) continue;
    // Sorting by id gives a pair one key in every step: ids 7 and 3 become (3, 7) in either order.
    // Otherwise a flipped manifold would look like a new contact.
    const bool swap = p0->id > p1->id;
    std::pair<std::uint64_t, std::uint64_t> key = swap ? std::pair{p1->id, p0->id} : std::pair{p0->id, p1->id};
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > kTouchDistance) continue;
      // The entry is created only after the distance check, so a manifold whose points are all too
      // far apart, say at 0.02, leaves no trace in now.
      StepContact& c = now[key];
      if (!c.a) {
        c.a = swap ? p1 : p0;
        c.b = swap ? p0 : p1;
      }
      // Bullet's side 0 is our b when swapped, so indices, objects, point and normal must all be
      // exchanged together.
      const int index_a = swap ? pt.m_index1 : pt.m_index0;
      const int index_b = swap ? pt.m_index0 : pt.m_index1;
      AddUnique(c.colliders_a, ColliderOf(swap ? o1 : o0, index_a));
      AddUnique(c.colliders_b, ColliderOf(swap ? o0 : o1, index_b));
      // The smallest distance wins: after -0.002, a point at -0.01 replaces point, normal and
      // velocities as a set.
      if (pt.getDistance() < c.depth) {
        c.depth = pt.getDistance();
        c.point = swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
        // Bullet's normal points from its B towards its A. Negating it when swapped keeps it
        // pointing from our b to our a.
        c.normal_on_b = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
        c.velocity_a = VelocityAt(swap ? o1 : o0, c.point);
        c.velocity_b = VelocityAt(swap ? o0 : o1, c.point);
      }
    }
  }
  std::set<std::pair<std::uint64_t, std::uint64_t>> now_keys;
  for (auto& [key, c] : now) {
    // Recorded before the skip below, so a lasting contact stays remembered and is not announced
    // again in the next step.
    now_keys.insert(key);
    if (touching.contains(key) || c.colliders_a.empty() || c.colliders_b.empty()) continue;
    ContactEvent for_a;
    for_a.other = &c.colliders_b.front()->Object();
    for_a.otherCollider = c.colliders_b.front().Get();
    for_a.point = FromBt(c.point);
    for_a.normal = FromBt(c.normal_on_b);
    // Each side gets its own velocity minus the other's, and a normal pointing towards itself.
    // With a at 3 and b at 1 along x, a receives 2 and b receives -2.
    for_a.relativeVelocity = FromBt(c.velocity_a - c.velocity_b);
    ContactEvent for_b = for_a;
    for_b.other = &c.colliders_a.front()->Object();
    for_b.otherCollider = c.colliders_a.front().Get();
    for_b.normal = -for_a.normal;
    for_b.relativeVelocity = -for_a.relativeVelocity;
    // The actor hears first, then each collider's object that is not yet listed, so a child object
    // holding two of the colliders is told once.
    auto send = [&](Participant* self, const std::vector<Ref<Collider>>& own, const ContactEvent& e) {
      std::vector<SceneObject*> targets{ActorObject(self)};
      for (auto& r : own)
        if (r && std::find(targets.begin(), targets.end(), &r->Object()) == targets.end())
          targets.push_back(&r->Object());
      for (SceneObject* t : targets) Queue(EventKind::CollisionEnter, t, e);
    };
    send(c.a, c.colliders_a, for_a);
    send(c.b, c.colliders_b, for_b);
  }
  // Pairs that have separated drop out here without an event, and a later touch counts as a new
  // enter.
  touching = std::move(now_keys);

  // Triggers: each ghost's overlapping pairs, with the narrow phase's verdict.
  std::map<std::pair<std::uint64_t, std::uint64_t>, TriggerPair> seen;
  for (ColliderRec* rec_ptr : collider_order) {
    ColliderRec& rec = *rec_ptr;
    if (rec.role != Role::Trigger || !rec.in_world) continue;
    auto* ghost = static_cast<btPairCachingGhostObject*>(rec.object.get());
    btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      const btBroadphasePair& pair = pairs[i];
      auto* c0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
      auto* c1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
      // The ghost can be either proxy of the pair, so the other side is found by comparison.
      const btCollisionObject* other = c0 == ghost ? c1 : c0;
      Participant* po = ParticipantOf(other);
      // Two triggers never report each other, and the next check keeps a trigger from reporting
      // the body that carries it.
      if (!po || po->role == Role::Trigger) continue;
      if (po->role == Role::Body && static_cast<BodyRec*>(po) == rec.owner) continue;
      // The ghost's cache only lists overlapping bounds. The collision algorithm that holds the
      // contact points hangs on the world's own pair, so that one is looked up.
      btBroadphasePair* full = world.getPairCache()->findPair(pair.m_pProxy0, pair.m_pProxy1);
      if (!full || !full->m_algorithm) continue;
      // getAllContactManifolds appends, so manifolds of the previous pair must be cleared first.
      // Resizing to zero keeps the capacity.
      manifold_scratch.resize(0);
      full->m_algorithm->getAllContactManifolds(manifold_scratch);
      TriggerPair found;
      for (int m = 0; m < manifold_scratch.size(); ++m) {
        btPersistentManifold* manifold = manifold_scratch[m];
        const bool other_is0 = manifold->getBody0() == other;
        for (int k = 0; k < manifold->getNumContacts(); ++k) {
          const btManifoldPoint& pt = manifold->getContactPoint(k);
          // Stricter than for collisions: a point 0.005 apart counts as a touch between solids but
          // not as being inside a trigger.
          if (pt.getDistance() > 0.0f) continue;
          AddUnique(found.other_colliders, ColliderOf(other, other_is0 ? pt.m_index0 : pt.m_index1));
        }
      }
      // Overlapping bounds without a real contact point do not count as being inside.
      if (found.other_colliders.empty()) continue;
      found.trigger = rec.collider;
      found.other_actor = ActorObject(po);
      found.last_step = steps;
      // The key is always (trigger id, other id), not sorted by size; ForgetParticipant relies on
      // this order.
      auto& slot = seen[{rec.id, po->id}];
      if (!slot.trigger) slot = std::move(found);
      else
        for (auto& c : found.other_colliders) AddUnique(slot.other_colliders, c.Get());
    }
  }

  auto send_trigger = [&](EventKind kind, const TriggerPair& p) {
    Collider* trigger = p.trigger.Get();
    SceneObject* actor = p.other_actor.Get();
    // An exit is built from the previous step's record, whose references may no longer resolve;
    // then nothing is sent.
    if (!trigger || !actor) return;
    ContactEvent on_trigger;
    on_trigger.other = actor;
    on_trigger.otherCollider = p.other_colliders.empty() ? nullptr : p.other_colliders.front().Get();
    Queue(kind, &trigger->Object(), on_trigger);
    // The body carrying the trigger hears too, unless the trigger sits on the body's own object,
    // which would then get the event twice.
    if (RigidBody* carrier = trigger->AttachedRigidBody(); carrier && &carrier->Object() != &trigger->Object())
      Queue(kind, &carrier->Object(), on_trigger);
    ContactEvent on_other;
    on_other.other = &trigger->Object();
    on_other.otherCollider = trigger;
    std::vector<SceneObject*> targets{actor};
    for (auto& r : p.other_colliders)
      if (r && std::find(targets.begin(), targets.end(), &r->Object()) == targets.end()) targets.push_back(&r->Object());
    for (SceneObject* t : targets) Queue(kind, t, on_other);
  };
  for (auto& [key, p] : seen) {
    // The first step inside queues an enter followed by a stay; later steps queue only the stay.
    if (!trigger_pairs.contains(key)) send_trigger(EventKind::TriggerEnter, p);
    send_trigger(EventKind::TriggerStay, p);
  }
  // Exits need the old records, so trigger_pairs may be replaced only after this loop.
  for (auto& [key, p] : trigger_pairs)
    if (!seen.contains(key)) send_trigger(EventKind::TriggerExit, p);
  trigger_pairs = std::move(seen);
}

void WorldImpl::ForgetParticipant(std::uint64_t id, bool is_trigger) {
  // Pairs that lose a side end here; the side that remains hears the exit.
  for (auto it = trigger_pairs.begin(); it != trigger_pairs.end();) {
    const bool as_trigger = it->first.first == id;
    const bool as_other = it->first.second == id;
    if (!as_trigger && !as_other) {
      ++it;
      continue;
    }
    TriggerPair& p = it->second;
    ContactEvent e;
    if (as_other && p.trigger) {
      e.other = p.other_actor;
      Queue(EventKind::TriggerExit, &p.trigger->Object(), e);
    } else if (as_trigger && p.other_actor && p.trigger) {
      e.other = &p.trigger->Object();
      e.otherCollider = p.trigger.Get();
      Queue(EventKind::TriggerExit, p.other_actor.Get(), e);
    }
    it = trigger_pairs.erase(it);
  }
  (void)is_trigger;
  // Solid pairs end silently, as there is no event kind for the end of a collision.
  std::erase_if(touching, [id](const auto& key) { return key.first == id || key.second == id; });
}

void WorldImpl::Queue(EventKind kind, SceneObject* target, const ContactEvent& data) {
  if (target) pending.push_back(PendingEvent{kind, target, data});
}

void WorldImpl::SendEvents() {
  std::vector<PendingEvent> events;
  // Taking the whole list first means events queued by a callback wait for the next call instead
  // of growing the vector being walked.
  events.swap(pending);
  for (auto& e : events)
    if (SceneObject* target = e.target.Get()) Deliver(e.kind, *target, e.data);
}

void WorldImpl::Deliver(EventKind kind, SceneObject& target, const ContactEvent& data) {
  if (!target.ActiveInHierarchy() || target.IsDestroyPending()) return;
  // Callbacks may add or remove components, so the walk uses a list of references taken
  // beforehand. Each is checked again just before its call, since an earlier callback may have
  // disabled or removed it.
  std::vector<Ref<Component>> components;
  components.reserve(target.Components().size());
  for (auto& c : target.Components()) components.emplace_back(c.get());
  for (auto& ref : components) {
    Component* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    switch (kind) {
      case EventKind::CollisionEnter: c->OnCollisionEnter(data); break;
      case EventKind::TriggerEnter: c->OnTriggerEnter(data); break;
      case EventKind::TriggerStay: c->OnTriggerStay(data); break;
      case EventKind::TriggerExit: c->OnTriggerExit(data); break;
    }
  }
}

namespace {

// Bullet's ray test against a convex shape converges on the surface iteratively and drifts on
// long boxes: under a 300 x 1800 m ground it misses by decimetres or not at all, and wheels
// lose the road. Boxes are common enough to solve exactly: the slab test in the box's frame.
// A ray that starts inside the box does not hit it, as Bullet's own test.
std::optional<std::pair<btScalar, btVector3>> ExactBoxHit(const btCollisionObject& object, const btVector3& from,
                                                          const btVector3& to) {
  // The cast is valid only for a box shape; the caller checks the type first.
  const auto& box = static_cast<const btBoxShape&>(*object.getCollisionShape());
  const btVector3 half = box.getHalfExtentsWithMargin();
  const btTransform& frame = object.getWorldTransform();
  const btVector3 a = frame.invXform(from), b = frame.invXform(to);
  const btVector3 d = b - a;
  // The part of the ray inside all slabs so far, as fractions of its length. Each axis can only
  // narrow it, and once enter passes leave the ray misses.
  btScalar enter = 0, leave = 1;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces would divide by almost zero. It misses if it starts
    // outside them; otherwise this axis sets no limit.
    if (std::abs(d[i]) < SIMD_EPSILON) {
      if (a[i] < -half[i] || a[i] > half[i]) return std::nullopt;
      continue;
    }
    // With half extent 1 and a ray from -3 to 1, d is 4, so t0 is 0.5 and t1 is 1: it enters
    // through the negative face halfway along.
    btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
    btScalar face = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      face = 1;
    }
    if (t0 > enter) {
      enter = t0;
      axis = i;
      side = face;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return std::nullopt;
  }
  if (axis < 0) return std::nullopt;  // starts inside
  btVector3 normal(0, 0, 0);
  normal[axis] = side;
  // Only the rotation is applied, because a normal is a direction and must not be shifted by the
  // box's position.
  return std::pair{enter, frame.getBasis() * normal};
}

}  // namespace

std::optional<RayResult> WorldImpl::CastRay(const btVector3& from, const btVector3& to, int mask,
                                            const btCollisionObject* ignore, const SceneObject* ignore_hierarchy) const {
  struct FilteredRay : btCollisionWorld::ClosestRayResultCallback {
    FilteredRay(const btVector3& f, const btVector3& t, const btCollisionObject* i, const SceneObject* h)
        : ClosestRayResultCallback(f, t), ignore(i), hierarchy(h) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
      auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (hierarchy) {
        // Bodies count by their object; loose colliders by theirs.
        if (Participant* p = ParticipantOf(object)) {
          const SceneObject* o = p->role == Role::Body ? &static_cast<BodyRec*>(p)->body->Object()
                                                       : &static_cast<ColliderRec*>(p)->collider->Object();
          if (o == hierarchy || o->IsChildOf(*hierarchy)) return false;
        }
      }
      if (ignore) {
        if (object == ignore) return false;
        // A trigger carried by the ignored body is part of it too.
        Participant* p = ParticipantOf(object);
        if (p && p->role == Role::Trigger) {
          auto* rec = static_cast<ColliderRec*>(p);
          if (rec->owner && rec->owner->rb.get() == ignore) return false;
        }
      }
      // A box inside a compound reports the compound's type, so it still goes through Bullet's
      // test.
      if (object->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
      // Boxes are answered here, exactly, and skipped by Bullet's own test.
      if (auto hit = ExactBoxHit(*object, m_rayFromWorld, m_rayToWorld); hit && hit->first < m_closestHitFraction) {
        btCollisionWorld::LocalRayResult result(object, nullptr, hit->second, hit->first);
        // Bullet declares needsCollision const, yet the hit must be stored now. The callback
        // object itself is a non-const local, so the cast is valid.
        const_cast<FilteredRay*>(this)->addSingleResult(result, true);
      }
      return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world_space) override {
      // Compound shapes name their child in the triangle index.
      child = (r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1) ? r.m_localShapeInfo->m_triangleIndex : -1;
      return ClosestRayResultCallback::addSingleResult(r, normal_in_world_space);
    }
    const btCollisionObject* ignore;
    const SceneObject* hierarchy;
    int child = -1;
  };
  FilteredRay ray(from, to, ignore, ignore_hierarchy);
  // The filter works both ways: the mask must include the object's group, and the object's own
  // mask must include the ray's group.
  ray.m_collisionFilterGroup = kGroupDynamic;
  ray.m_collisionFilterMask = mask;
  world.rayTest(from, to, ray);
  if (!ray.hasHit()) return std::nullopt;
  RayResult out;
  out.object = ray.m_collisionObject;
  out.child_index = ray.child;
  out.point = ray.m_hitPointWorld;
  out.normal = ray.m_hitNormalWorld;
  out.fraction = ray.m_closestHitFraction;
  return out;
}

}  // namespace platform::physics_internal
