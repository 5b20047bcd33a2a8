/*
 * Casts one ray per physics step and, when it meets a tagged object carrying a TrailerAttachPoint,
 * calls AttachTrailer on it, marks itself attached and hides its own object.
 */
#include "gameplay/trailer_attach.h"

#include "gameplay/trailer_attach_point.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace {

constexpr const char* kTrailerTag = "Trailer";

}  // namespace

void TrailerAttach::FixedUpdate() {
  auto* physics = GetEngine().GetSystem<platform::PhysicsWorld>();
  if (!physics) return;
  platform::RaycastQuery query;
  // The ray starts on the truck; its own body is never what it looks for.
  query.ignore = Object().GetComponentInParent<platform::RigidBody>();
  const auto hit = physics->Raycast(Object().WorldPosition(), -Object().Forward(), RayCastDistance, query);
  if (!hit || !hit->object || !hit->object->CompareTag(kTrailerTag)) return;
  Log("TrailerIn");
  if (IsAttached) return;
  // The component is looked up on the object that was hit, not on its parents, so it must sit
  // beside the tagged collider.
  auto* point = hit->object->GetComponent<TrailerAttachPoint>();
  if (!point) {
    // Remembering the last reported object keeps a ray that rests on it from logging at every
    // step.
    if (reported_.Get() != hit->object.Get()) Log(hit->object->Path() + " is tagged Trailer but has no TrailerAttachPoint");
    reported_ = hit->object;
    return;
  }
  point->AttachTrailer();
  IsAttached = true;
  Object().SetActive(false);
  Log("Trailer");
}
