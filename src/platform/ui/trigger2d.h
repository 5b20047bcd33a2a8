#pragma once
// Flat trigger reports for UI-space colliders. A BoxCollider2D covers its object's UI rect (or a
// box of its own size around the rect's centre); once per frame, in the Animate phase, the
// trigger system compares every pair in which at least one collider is a trigger and tells the
// components of both objects when their boxes start or stop overlapping:
// OnTriggerEnter2D / OnTriggerExit2D with the other object and its collider.
//
// A collider that is disabled, deactivated or destroyed leaves its overlaps: the objects still
// active get the exit. Exits of a frame are reported before its enters, so an object that moves
// from one area into another ends up told about the new one last.
#include <cstddef>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_system.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

namespace platform {

class ComponentRegistry;
class Engine;

class BoxCollider2D : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset{0.0f};  // of the box's centre from the rect's centre, reference pixels
  Vec2 size{0.0f};    // reference pixels; zero on an axis: the rect's own size

  // The box in canvas reference pixels, or nothing when the object has no UI rect.
  bool CanvasBox(UiRect::Box& out) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  mutable bool reported_missing_rect_ = false;
};

class Trigger2DSystem final : public EngineSystem {
 public:
  void Add(BoxCollider2D& collider);
  void Remove(const BoxCollider2D& collider);

  // Pairs overlapping as of the last report.
  std::size_t OverlapCount() const { return overlaps_.size(); }

  void Animate(Engine& engine) override;

 private:
  struct Overlap {
    BoxCollider2D* a;  // identity only; the refs say whether they are still there
    BoxCollider2D* b;
    Ref<BoxCollider2D> a_ref;
    Ref<BoxCollider2D> b_ref;
    Vec2 centre{0.0f};
  };
  std::vector<Overlap> FindOverlaps();

  std::vector<Ref<BoxCollider2D>> colliders_;
  std::vector<Overlap> overlaps_;
};

// The engine's trigger system, added on first use.
Trigger2DSystem& Triggers2D(Engine& engine);

// "BoxCollider2D" with isTrigger, offset and size.
void RegisterTrigger2DComponents(ComponentRegistry& registry);

}  // namespace platform
