#pragma once
// TrailerHitch: couples a trailer when the truck backs onto it — the proving ground's and the
// tests' coupling; a level couples by its own rules instead. It sits on the truck's coupling
// object. Every physics step a short ray backwards looks for a collider tagged pointTag on a
// trailer's body; on a hit the trailer's joint takes the truck's body, the trailer is freed,
// its child named trailerWheels shown and its VehicleTrailer enabled, and it becomes part of
// the truck. Without a pointTag it couples nothing. After
// settleSeconds (scaled time) the joint's connected anchor is set to connectedAnchor, in the
// truck's frame, which pulls the trailer onto its place, the coupling point it met is hidden
// and a given chase camera backs off for the longer rig. There is no uncoupling. Units: m, s.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace platform {

class ChaseCamera;
class ComponentRegistry;
class SceneObject;

class TrailerHitch final : public Component {
 public:
  bool Coupled() const { return coupled_; }
  // The joint has been set to the connected anchor.
  bool Seated() const { return seated_; }
  SceneObject* Trailer() const { return trailer_.Get(); }
  void SetConnectedAnchor(const Vec3& truck_local) { connected_anchor_ = truck_local; }
  void SetPointTag(std::string tag) { point_tag_ = std::move(tag); }
  void SetTrailerWheels(std::string child_name) { trailer_wheels_ = std::move(child_name); }

  void FixedUpdate() override;

 private:
  friend void RegisterVehicleComponents(ComponentRegistry&);
  void Seat();

  std::string point_tag_;       // the tag of a trailer's coupling points
  std::string trailer_wheels_;  // the trailer's child to show once coupled; empty: none
  float ray_length_ = 0.1f;
  Vec3 connected_anchor_{0.0f};
  float settle_seconds_ = 1.5f;
  Ref<ChaseCamera> camera_;
  float coupled_distance_ = 0.0f;  // 0: the camera keeps its distance
  float coupled_height_ = 0.0f;    // 0: and its height

  bool coupled_ = false;
  bool seated_ = false;
  Ref<SceneObject> trailer_;
  Ref<SceneObject> point_;
};

}  // namespace platform
