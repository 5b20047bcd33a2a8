/*
 * Keeps a list of enabled colliders and turns their box overlaps into enter and exit calls.
 * Colliders join and leave through OnEnable and OnDisable; Animate then collects the present
 * overlaps, compares them with those stored last time, and sends the differences. Hooks can
 * destroy objects or change the collider list while this runs, so the code works from local copies
 * and checks the Refs again before using a collider. The raw pointers in an overlap serve only to
 * compare identities.
 */
#include "platform/ui/trigger2d.h"

#include <algorithm>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/events.h"
#include "platform/engine/scene_object.h"

namespace platform {
namespace {

// Accepts null, which is what a Ref yields once its collider is destroyed.
bool Live(const BoxCollider2D* c) { return c && c->IsActiveAndEnabled(); }

// Whether the object can still be told anything: there, active, not being destroyed.
bool Reachable(const SceneObject& o) { return o.ActiveInHierarchy() && !o.IsDestroyPending(); }

// Tells one side only: the components on self's object hear about other. Callers swap the
// arguments for the second side, after checking that both colliders outlived the first call.
template <class Hook>
void Tell(BoxCollider2D& self, BoxCollider2D& other, Vec2 centre, Hook hook) {
  SceneObject& object = self.Object();
  if (!Reachable(object)) return;
  ContactEvent event;
  event.other = &other.Object();
  event.otherCollider = Ref<Component>(&other);
  event.point = Vec3(centre, 0.0f);
  // A copy: a hook may add or remove components.
  for (Component* c : object.GetComponents<Component>())
    if (c->IsActiveAndEnabled()) hook(*c, event);
}

// Used when the other collider no longer exists; the event's other and otherCollider keep their
// defaults.
void TellGone(BoxCollider2D& self, Vec2 centre) {
  SceneObject& object = self.Object();
  if (!Reachable(object)) return;
  ContactEvent event;
  event.point = Vec3(centre, 0.0f);
  for (Component* c : object.GetComponents<Component>())
    if (c->IsActiveAndEnabled()) c->OnTriggerExit2D(event);
}

}  // namespace

// Each axis of size is decided separately. A 100x40 rect centred at (50, 20) with size (0, 60) and
// offset (10, 0) gives a 100x60 box from (10, -10) to (110, 50).
bool BoxCollider2D::CanvasBox(UiRect::Box& out) const {
  const UiRect* rect = GetComponent<UiRect>();
  if (!rect) {
    // FindOverlaps asks for the box on every run, so the flag keeps the log to one line per
    // collider.
    if (!reported_missing_rect_) {
      GetEngine().Log().Error("BoxCollider2D on " + Object().Path() + " needs a UiRect on the same object");
      reported_missing_rect_ = true;
    }
    return false;
  }
  const UiRect::Box box = rect->CanvasBox();
  const Vec2 extent(size.x > 0.0f ? size.x : box.Size().x, size.y > 0.0f ? size.y : box.Size().y);
  const Vec2 centre = box.Center() + offset;
  out.min = centre - extent * 0.5f;
  out.max = centre + extent * 0.5f;
  return true;
}

void BoxCollider2D::OnEnable() { Triggers2D(GetEngine()).Add(*this); }
void BoxCollider2D::OnDisable() { Triggers2D(GetEngine()).Remove(*this); }

void Trigger2DSystem::Add(BoxCollider2D& collider) {
  // A collider listed twice would have its overlaps found twice and reported twice.
  for (const auto& c : colliders_)
    if (c.Get() == &collider) return;
  colliders_.emplace_back(&collider);
}

void Trigger2DSystem::Remove(const BoxCollider2D& collider) {
  // Entries whose collider has been destroyed are swept out along with the one asked for.
  std::erase_if(colliders_, [&](const Ref<BoxCollider2D>& c) { return !c || c.Get() == &collider; });
}

std::vector<Trigger2DSystem::Overlap> Trigger2DSystem::FindOverlaps() {
  std::erase_if(colliders_, [](const Ref<BoxCollider2D>& c) { return !c; });
  struct Entry {
    BoxCollider2D* collider;
    UiRect::Box box;
  };
  std::vector<Entry> entries;
  entries.reserve(colliders_.size());
  for (const auto& ref : colliders_) {
    BoxCollider2D* c = ref.Get();
    UiRect::Box box;
    if (Live(c) && c->CanvasBox(box)) entries.push_back({c, box});
  }

  std::vector<Overlap> found;
  // Starting j after i visits each pair once and never pairs a collider with itself.
  for (std::size_t i = 0; i < entries.size(); ++i)
    for (std::size_t j = i + 1; j < entries.size(); ++j) {
      const Entry& a = entries[i];
      const Entry& b = entries[j];
      if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
      if (&a.collider->Object() == &b.collider->Object()) continue;
      // The intersection runs from the larger minimum to the smaller maximum: 0..10 and 8..20
      // share 8..10, with 9 as the reported centre.
      const Vec2 lo = glm::max(a.box.min, b.box.min);
      const Vec2 hi = glm::min(a.box.max, b.box.max);
      // Boxes that only touch along an edge do not overlap.
      if (lo.x < hi.x && lo.y < hi.y) found.push_back({a.collider, b.collider, a.collider, b.collider, (lo + hi) * 0.5f});
    }
  return found;
}

void Trigger2DSystem::Animate(Engine&) {
  std::vector<Overlap> now = FindOverlaps();
  // Compares both ways round, since a pair's order follows the collider list and that can change
  // between frames.
  auto same = [](const Overlap& x, const Overlap& y) {
    return (x.a == y.a && x.b == y.b) || (x.a == y.b && x.b == y.a);
  };
  // An old overlap still holds only if both its colliders are the ones we knew.
  auto holds = [&](const Overlap& old) {
    // Addresses alone are not enough, because a new collider may be created where a destroyed one
    // was. The old Refs are null by then, so the old pair ends and the new one begins.
    if (!Live(old.a_ref.Get()) || !Live(old.b_ref.Get())) return false;
    return std::any_of(now.begin(), now.end(), [&](const Overlap& n) { return same(n, old); });
  };

  std::vector<Overlap> ended, begun;
  for (const Overlap& old : overlaps_)
    if (!holds(old)) ended.push_back(old);
  for (const Overlap& n : now)
    if (std::none_of(overlaps_.begin(), overlaps_.end(), [&](const Overlap& old) { return same(n, old) && holds(old); }))
      begun.push_back(n);
  // Stored before any hook runs, so OverlapCount already gives the new state inside a hook. The
  // loops below use ended and begun, not this list.
  overlaps_ = std::move(now);

  auto exit = [](Component& c, const ContactEvent& e) { c.OnTriggerExit2D(e); };
  auto enter = [](Component& c, const ContactEvent& e) { c.OnTriggerEnter2D(e); };
  // Hooks may free objects (a scene loaded at once), so each side is fetched afresh.
  for (const Overlap& o : ended) {
    if (o.a_ref && o.b_ref) {
      Tell(*o.a_ref, *o.b_ref, o.centre, exit);
      if (o.a_ref && o.b_ref) Tell(*o.b_ref, *o.a_ref, o.centre, exit);
    } else if (BoxCollider2D* alive = o.a_ref ? o.a_ref.Get() : o.b_ref.Get()) {
      // The other side has been destroyed: the exit names no other.
      TellGone(*alive, o.centre);
    }
  }
  for (const Overlap& o : begun) {
    // An earlier hook in this same pass may have destroyed either collider.
    if (!o.a_ref || !o.b_ref) continue;
    Tell(*o.a_ref, *o.b_ref, o.centre, enter);
    if (o.a_ref && o.b_ref) Tell(*o.b_ref, *o.a_ref, o.centre, enter);
  }
}

// The first collider to be enabled or disabled creates the system through this call.
Trigger2DSystem& Triggers2D(Engine& engine) {
  if (auto* system = engine.GetSystem<Trigger2DSystem>()) return *system;
  return engine.AddSystem(std::make_unique<Trigger2DSystem>());
}

void RegisterTrigger2DComponents(ComponentRegistry& registry) {
  registry.Register<BoxCollider2D>("BoxCollider2D")
      .Field("isTrigger", &BoxCollider2D::isTrigger)
      .Field("offset", &BoxCollider2D::offset)
      .Field("size", &BoxCollider2D::size);
}

}  // namespace platform
