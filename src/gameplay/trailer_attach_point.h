#pragma once
// TrailerAttachPoint: one coupling point of a trailer, the one that fits one truck model.
// Level set-up shows only the point of the chosen truck. When that truck's detector meets it,
// AttachTrailer joins the trailer to the truck: the joint takes the truck's body, the trailer
// is freed, rolls on its own wheels and becomes part of the truck. After 1.5 s of scaled time
// SetTrailerPosition pulls it onto this truck's anchor, stills it, sets the chase camera for
// the longer rig, opens the cargo choice and switches to the body view. There is no
// uncoupling.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace platform {
class ChaseCamera;
class ConfigurableJoint;
class NavObstacle;
class RigidBody;
class SceneObject;
class VehicleTrailer;
}  // namespace platform

class TrailerAttachPoint : public platform::Component {
 public:
  using ObjectRef = platform::Ref<platform::SceneObject>;

  static constexpr double kSettleSeconds = 1.5;

  platform::Ref<platform::NavObstacle> TrailerNavObstacle;  // for City agents only
  ObjectRef TrailerWheels;                                   // hidden until coupled
  platform::Ref<platform::RigidBody> RootBody;               // the trailer's; frozen until coupled
  platform::Ref<platform::ConfigurableJoint> AttachingJoint;
  platform::Ref<platform::VehicleTrailer> DriveTrailerScript;  // disabled until coupled
  platform::Vec3 TractorConnectedAnchor{0.0f};                // in the truck's frame
  platform::Ref<platform::ChaseCamera> DriveCamera;
  ObjectRef PickPoint;  // shows the player where to back up to
  float TpsDistance = 0.0f;  // m, the chase camera behind this rig
  float TpsHeight = 0.0f;

  void Awake() override;

  void AttachTrailer();
  void SetTrailerPosition();
};
