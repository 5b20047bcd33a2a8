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

constexpr btScalar kTouchDistance = 0.01f;  // m; Bullet keeps resting points slightly apart

Participant* ParticipantOf(const btCollisionObject* object) {
  return object ? static_cast<Participant*>(object->getUserPointer()) : nullptr;
}

// The object that stands for a participant: the body's, or the collider's own.
SceneObject* ActorObject(Participant* p) {
  if (p->role == Role::Body) return &static_cast<BodyRec*>(p)->body->Object();
  return &static_cast<ColliderRec*>(p)->collider->Object();
}

void AddUnique(std::vector<Ref<Collider>>& list, Collider* c) {
  if (!c) return;
  for (auto& r : list)
    if (r.Get() == c) return;
  list.emplace_back(c);
}

btVector3 VelocityAt(const btCollisionObject* object, const btVector3& point) {
  if (auto* rb = btRigidBody::upcast(object)) return rb->getVelocityInLocalPoint(point - rb->getCenterOfMassPosition());
  return btVector3(0, 0, 0);
}

struct StepContact {
  Participant* a = nullptr;
  Participant* b = nullptr;
  std::vector<Ref<Collider>> collidersA, collidersB;
  btVector3 point{0, 0, 0}, normalOnB{0, 1, 0}, velocityA{0, 0, 0}, velocityB{0, 0, 0};
  btScalar depth = 1e30f;
};

}  // namespace

Collider* WorldImpl::ColliderOf(const btCollisionObject* object, int childIndex) const {
  Participant* p = ParticipantOf(object);
  if (!p) return nullptr;
  if (p->role != Role::Body) return static_cast<ColliderRec*>(p)->collider;
  auto* b = static_cast<BodyRec*>(p);
  if (childIndex >= 0 && childIndex < static_cast<int>(b->colliders.size())) return b->colliders[childIndex]->collider;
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
    if ((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) continue;
    Participant* p0 = ParticipantOf(o0);
    Participant* p1 = ParticipantOf(o1);
    if (!p0 || !p1 || p0 == p1) continue;
    const bool swap = p0->id > p1->id;
    std::pair<std::uint64_t, std::uint64_t> key = swap ? std::pair{p1->id, p0->id} : std::pair{p0->id, p1->id};
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > kTouchDistance) continue;
      StepContact& c = now[key];
      if (!c.a) {
        c.a = swap ? p1 : p0;
        c.b = swap ? p0 : p1;
      }
      const int indexA = swap ? pt.m_index1 : pt.m_index0;
      const int indexB = swap ? pt.m_index0 : pt.m_index1;
      AddUnique(c.collidersA, ColliderOf(swap ? o1 : o0, indexA));
      AddUnique(c.collidersB, ColliderOf(swap ? o0 : o1, indexB));
      if (pt.getDistance() < c.depth) {
        c.depth = pt.getDistance();
        c.point = swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
        c.normalOnB = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
        c.velocityA = VelocityAt(swap ? o1 : o0, c.point);
        c.velocityB = VelocityAt(swap ? o0 : o1, c.point);
      }
    }
  }
  std::set<std::pair<std::uint64_t, std::uint64_t>> nowKeys;
  for (auto& [key, c] : now) {
    nowKeys.insert(key);
    if (touching.contains(key) || c.collidersA.empty() || c.collidersB.empty()) continue;
    ContactEvent forA;
    forA.other = &c.collidersB.front()->Object();
    forA.otherCollider = c.collidersB.front().Get();
    forA.point = FromBt(c.point);
    forA.normal = FromBt(c.normalOnB);
    forA.relativeVelocity = FromBt(c.velocityA - c.velocityB);
    ContactEvent forB = forA;
    forB.other = &c.collidersA.front()->Object();
    forB.otherCollider = c.collidersA.front().Get();
    forB.normal = -forA.normal;
    forB.relativeVelocity = -forA.relativeVelocity;
    auto send = [&](Participant* self, const std::vector<Ref<Collider>>& own, const ContactEvent& e) {
      std::vector<SceneObject*> targets{ActorObject(self)};
      for (auto& r : own)
        if (r && std::find(targets.begin(), targets.end(), &r->Object()) == targets.end())
          targets.push_back(&r->Object());
      for (SceneObject* t : targets) Queue(EventKind::CollisionEnter, t, e);
    };
    send(c.a, c.collidersA, forA);
    send(c.b, c.collidersB, forB);
  }
  touching = std::move(nowKeys);

  // Triggers: each ghost's overlapping pairs, with the narrow phase's verdict.
  std::map<std::pair<std::uint64_t, std::uint64_t>, TriggerPair> seen;
  for (auto& [id, recPtr] : colliders) {
    ColliderRec& rec = *recPtr;
    if (rec.role != Role::Trigger || !rec.inWorld) continue;
    auto* ghost = static_cast<btPairCachingGhostObject*>(rec.object.get());
    btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      const btBroadphasePair& pair = pairs[i];
      auto* c0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
      auto* c1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
      const btCollisionObject* other = c0 == ghost ? c1 : c0;
      Participant* po = ParticipantOf(other);
      if (!po || po->role == Role::Trigger) continue;
      if (po->role == Role::Body && static_cast<BodyRec*>(po) == rec.owner) continue;
      btBroadphasePair* full = world.getPairCache()->findPair(pair.m_pProxy0, pair.m_pProxy1);
      if (!full || !full->m_algorithm) continue;
      manifoldScratch_.resize(0);
      full->m_algorithm->getAllContactManifolds(manifoldScratch_);
      TriggerPair found;
      for (int m = 0; m < manifoldScratch_.size(); ++m) {
        btPersistentManifold* manifold = manifoldScratch_[m];
        const bool otherIs0 = manifold->getBody0() == other;
        for (int k = 0; k < manifold->getNumContacts(); ++k) {
          const btManifoldPoint& pt = manifold->getContactPoint(k);
          if (pt.getDistance() > 0.0f) continue;
          AddUnique(found.otherColliders, ColliderOf(other, otherIs0 ? pt.m_index0 : pt.m_index1));
        }
      }
      if (found.otherColliders.empty()) continue;
      found.trigger = rec.collider;
      found.otherActor = ActorObject(po);
      found.lastStep = steps;
      auto& slot = seen[{rec.id, po->id}];
      if (!slot.trigger) slot = std::move(found);
      else
        for (auto& c : found.otherColliders) AddUnique(slot.otherColliders, c.Get());
    }
  }

  auto sendTrigger = [&](EventKind kind, const TriggerPair& p) {
    Collider* trigger = p.trigger.Get();
    SceneObject* actor = p.otherActor.Get();
    if (!trigger || !actor) return;
    ContactEvent onTrigger;
    onTrigger.other = actor;
    onTrigger.otherCollider = p.otherColliders.empty() ? nullptr : p.otherColliders.front().Get();
    Queue(kind, &trigger->Object(), onTrigger);
    if (RigidBody* carrier = trigger->AttachedRigidBody(); carrier && &carrier->Object() != &trigger->Object())
      Queue(kind, &carrier->Object(), onTrigger);
    ContactEvent onOther;
    onOther.other = &trigger->Object();
    onOther.otherCollider = trigger;
    std::vector<SceneObject*> targets{actor};
    for (auto& r : p.otherColliders)
      if (r && std::find(targets.begin(), targets.end(), &r->Object()) == targets.end()) targets.push_back(&r->Object());
    for (SceneObject* t : targets) Queue(kind, t, onOther);
  };
  for (auto& [key, p] : seen) {
    if (!triggerPairs.contains(key)) sendTrigger(EventKind::TriggerEnter, p);
    sendTrigger(EventKind::TriggerStay, p);
  }
  for (auto& [key, p] : triggerPairs)
    if (!seen.contains(key)) sendTrigger(EventKind::TriggerExit, p);
  triggerPairs = std::move(seen);
}

void WorldImpl::ForgetParticipant(std::uint64_t id, bool isTrigger) {
  // Pairs that lose a side end here; the side that remains hears the exit.
  for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
    const bool asTrigger = it->first.first == id;
    const bool asOther = it->first.second == id;
    if (!asTrigger && !asOther) {
      ++it;
      continue;
    }
    TriggerPair& p = it->second;
    ContactEvent e;
    if (asOther && p.trigger) {
      e.other = p.otherActor;
      Queue(EventKind::TriggerExit, &p.trigger->Object(), e);
    } else if (asTrigger && p.otherActor && p.trigger) {
      e.other = &p.trigger->Object();
      e.otherCollider = p.trigger.Get();
      Queue(EventKind::TriggerExit, p.otherActor.Get(), e);
    }
    it = triggerPairs.erase(it);
  }
  (void)isTrigger;
  std::erase_if(touching, [id](const auto& key) { return key.first == id || key.second == id; });
}

void WorldImpl::Queue(EventKind kind, SceneObject* target, const ContactEvent& data) {
  if (target) pending_.push_back(PendingEvent{kind, target, data});
}

void WorldImpl::SendEvents() {
  std::vector<PendingEvent> events;
  events.swap(pending_);
  for (auto& e : events)
    if (SceneObject* target = e.target.Get()) Deliver(e.kind, *target, e.data);
}

void WorldImpl::Deliver(EventKind kind, SceneObject& target, const ContactEvent& data) {
  if (!target.ActiveInHierarchy() || target.IsDestroyPending()) return;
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
  const auto& box = static_cast<const btBoxShape&>(*object.getCollisionShape());
  const btVector3 half = box.getHalfExtentsWithMargin();
  const btTransform& frame = object.getWorldTransform();
  const btVector3 a = frame.invXform(from), b = frame.invXform(to);
  const btVector3 d = b - a;
  btScalar enter = 0, leave = 1;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < SIMD_EPSILON) {
      if (a[i] < -half[i] || a[i] > half[i]) return std::nullopt;
      continue;
    }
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
  return std::pair{enter, frame.getBasis() * normal};
}

}  // namespace

std::optional<RayResult> WorldImpl::CastRay(const btVector3& from, const btVector3& to, int mask,
                                            const btCollisionObject* ignore, const SceneObject* ignoreHierarchy) const {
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
      if (object->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
      // Boxes are answered here, exactly, and skipped by Bullet's own test.
      if (auto hit = ExactBoxHit(*object, m_rayFromWorld, m_rayToWorld); hit && hit->first < m_closestHitFraction) {
        btCollisionWorld::LocalRayResult result(object, nullptr, hit->second, hit->first);
        const_cast<FilteredRay*>(this)->addSingleResult(result, true);
      }
      return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      // Compound shapes name their child in the triangle index.
      child = (r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1) ? r.m_localShapeInfo->m_triangleIndex : -1;
      return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const btCollisionObject* ignore;
    const SceneObject* hierarchy;
    int child = -1;
  };
  FilteredRay ray(from, to, ignore, ignoreHierarchy);
  ray.m_collisionFilterGroup = kGroupDynamic;
  ray.m_collisionFilterMask = mask;
  world.rayTest(from, to, ray);
  if (!ray.hasHit()) return std::nullopt;
  RayResult out;
  out.object = ray.m_collisionObject;
  out.childIndex = ray.child;
  out.point = ray.m_hitPointWorld;
  out.normal = ray.m_hitNormalWorld;
  out.fraction = ray.m_closestHitFraction;
  return out;
}

}  // namespace platform::physics_internal
