/*
 * Couples in two stages. FixedUpdate casts its ray until it meets a trailer, joins the two bodies
 * and schedules Seat, which later corrects the joint's anchor. trailer_ and point_ carry the hit
 * across the delay between them.
 */
#include "platform/vehicle/trailer_hitch.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/vehicle_trailer.h"

namespace platform {

void TrailerHitch::FixedUpdate() {
  if (coupled_ || point_tag_.empty()) return;
  auto* physics = GetEngine().GetSystem<PhysicsWorld>();
  auto* truck_body = Object().GetComponentInParent<RigidBody>();
  if (!physics || !truck_body) return;
  auto hit = physics->Raycast(Object().WorldPosition(), -Object().Forward(), ray_length_);
  if (!hit || !hit->object || !hit->object->CompareTag(point_tag_) || !hit->body) return;
  SceneObject& trailer = hit->body->Object();
  auto* joint = trailer.GetComponent<ConfigurableJoint>();
  if (!joint) {
    GetEngine().Log().Error(trailer.Path() + ": a trailer needs a ConfigurableJoint to be coupled");
    // Set even though nothing is joined: it ends the search, so the error is logged once and not
    // on every step.
    coupled_ = true;
    return;
  }
  coupled_ = true;
  trailer_ = &trailer;
  point_ = hit->object.Get();
  joint->SetConnectedBody(truck_body);
  hit->body->SetConstraints(BodyConstraints::None());
  if (!trailer_wheels_.empty())
    if (auto* wheels = trailer.FindChild(trailer_wheels_)) wheels->SetActive(true);
  if (auto* drive = trailer.GetComponent<VehicleTrailer>()) drive->SetEnabled(true);
  trailer.SetParent(&truck_body->Object());
  Invoke([this] { Seat(); }, settle_seconds_);
}

void TrailerHitch::Seat() {
  SceneObject* trailer = trailer_.Get();
  // The trailer may be gone by the end of the delay; seated_ then stays false.
  if (!trailer) return;
  if (auto* joint = trailer->GetComponent<ConfigurableJoint>()) {
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetConnectedAnchor(connected_anchor_);
  }
  if (auto* body = trailer->GetComponent<RigidBody>()) {
    // Motion gathered while settling is dropped, so the moved anchor starts to pull on a trailer
    // at rest.
    body->SetVelocity(Vec3(0.0f));
    body->SetAngularVelocity(Vec3(0.0f));
  }
  if (SceneObject* point = point_.Get()) point->SetActive(false);
  if (ChaseCamera* camera = camera_.Get()) {
    if (coupled_distance_ > 0.0f) camera->SetDistance(coupled_distance_);
    if (coupled_height_ > 0.0f) camera->SetHeight(coupled_height_);
  }
  seated_ = true;
}

}  // namespace platform
