/*
 * Couples a trailer in two stages. AttachTrailer joins the bodies, frees the trailer and makes it
 * a child of the truck, then schedules SetTrailerPosition, which fixes the anchor, stops the
 * motion and hands over to the camera and cargo panel. The references set in the scene are
 * optional and skipped when empty, but a player truck with a RigidBody is required.
 */
#include "gameplay/trailer_attach_point.h"

#include "core/game_manager.h"
#include "gameplay/game_play.h"
#include "gameplay/level_manager.h"
#include "gameplay/scene_lookup.h"
#include "platform/engine/scene_object.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/vehicle_trailer.h"
#include "sound/sound_manager.h"

void TrailerAttachPoint::Awake() {
  // Path-finding agents walk the city; elsewhere nothing needs to steer round the trailer.
  if (auto* obstacle = TrailerNavObstacle.Get()) {
    const GameManager* game = GameManager::Instance();
    // Without a GameManager the obstacle is disabled, as it is outside city mode.
    obstacle->SetEnabled(game && game->IsCityMode);
  }
}

void TrailerAttachPoint::AttachTrailer() {
  GamePlay* truck = GamePlay::Instance();
  // The truck is checked before anything is changed, so a failed attempt leaves the trailer frozen
  // and its wheels hidden.
  auto* truck_body = truck ? truck->GetComponent<platform::RigidBody>() : nullptr;
  if (!truck_body) {
    Log(Object().Path() + ": no player truck with a RigidBody to couple to");
    return;
  }
  if (auto* joint = AttachingJoint.Get()) joint->SetConnectedBody(truck_body);
  if (auto* body = RootBody.Get()) body->SetConstraints(platform::BodyConstraints::None());
  SetShown(TrailerWheels, true);
  if (auto* drive = DriveTrailerScript.Get()) drive->SetEnabled(true);
  // The trailer's root is its body's object: the level keeps its trailers under a group that
  // must stay where it is.
  platform::SceneObject& trailer = RootBody ? RootBody->Object() : Object().Root();
  trailer.SetParent(&truck->Object());
  SetShown(PickPoint, false);
  if (auto* sound = SoundManager::Instance()) sound->PlayTrailerAttachedSound();
  truck->IsTrailerAttached = true;
  Invoke([this] { SetTrailerPosition(); }, kSettleSeconds);
}

void TrailerAttachPoint::SetTrailerPosition() {
  if (auto* joint = AttachingJoint.Get()) {
    // Automatic anchoring is turned off first so that the anchor set next is the one in force.
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetConnectedAnchor(TractorConnectedAnchor);
  }
  if (auto* body = RootBody.Get()) {
    body->SetVelocity(platform::Vec3(0.0f));
    body->SetAngularVelocity(platform::Vec3(0.0f));
  }
  if (auto* chase = DriveCamera.Get()) {
    chase->SetDistance(TpsDistance);
    chase->SetHeight(TpsHeight);
  }
  if (auto* level = LevelManager::Instance()) level->ShowCargoSelectionPanel();
  if (auto* truck = GamePlay::Instance()) truck->SetBodyCamera();
  // The point hides itself last, once the panel and camera have been switched.
  Object().SetActive(false);
}
