/*
 * Holds a group of bodies to a carrier by making them kinematic and adding their mass to the
 * carrier's, then measures each physics step whether lean or pull has passed a limit. Passing one
 * releases the load, which takes the mass off again and hands the pieces the carrier's motion. The
 * added mass is remembered, so every path that ends the lashing removes exactly what was put on.
 */
#include "gameplay/cargo_lashing.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

constexpr float kGravity = 9.81f;  // m/s²

}  // namespace

void CargoLashing::OnEnable() {
  platform::SceneObject* parent = Object().Parent();
  // The search starts at the parent, so a body on the load object itself is not taken for the
  // carrier.
  carrier_ = parent ? parent->GetComponentInParent<platform::RigidBody>() : nullptr;
  pieces_.clear();
  // Only direct children count as pieces; bodies nested deeper are not lashed.
  for (auto* child : Object().Children())
    if (auto* body = child->GetComponent<platform::RigidBody>()) pieces_.emplace_back(body);
  if (!carrier_) {
    Log(Object().Path() + ": a lashed load needs a carrier body above it; it rides loose");
    IsLashed = false;
  }
  // Samples from before the load was hidden would make the first pull span the gap.
  velocities_.clear();
  if (IsLashed) Lash();
  else Unlash();
}

void CargoLashing::OnDisable() {
  // A hidden load weighs nothing on its carrier.
  if (auto* carrier = carrier_.Get(); carrier && added_mass_ > 0.0f && !carrier->IsDestroyPending())
    carrier->SetMass(carrier->Mass() - added_mass_);
  // Zeroed so the same mass cannot be taken off twice. IsLashed is left alone, so enabling the
  // load again lashes it and adds the mass anew.
  added_mass_ = 0.0f;
}

void CargoLashing::Lash() {
  float mass = 0.0f;
  for (auto& piece : pieces_)
    if (piece) {
      piece->SetKinematic(true);
      mass += piece->Mass();
    }
  if (auto* carrier = carrier_.Get()) {
    carrier->SetMass(carrier->Mass() + mass);
    added_mass_ = mass;
  }
}

void CargoLashing::Unlash() {
  platform::RigidBody* carrier = carrier_.Get();
  if (carrier && added_mass_ > 0.0f) carrier->SetMass(carrier->Mass() - added_mass_);
  added_mass_ = 0.0f;
  for (auto& piece : pieces_) {
    if (!piece) continue;
    // Made dynamic before it is given a velocity, so that it moves as a free body from here on.
    piece->SetKinematic(false);
    if (carrier) {
      // Loose, each piece goes on as the carrier moved under it.
      piece->SetVelocity(carrier->PointVelocity(piece->Object().WorldPosition()));
      piece->SetAngularVelocity(carrier->AngularVelocity());
    }
  }
}

void CargoLashing::Release() {
  if (!IsLashed) return;
  IsLashed = false;
  Unlash();
  Log("Cargo shifted");
}

void CargoLashing::FixedUpdate() {
  platform::RigidBody* carrier = carrier_.Get();
  if (!IsLashed || !carrier) return;
  // Up().y is the cosine of the lean, which shrinks as the lean grows: at 25 degrees it is about
  // 0.906, and anything below that releases the load.
  if (carrier->Object().Up().y < std::cos(glm::radians(BreakTilt))) {
    Release();
    return;
  }
  // The pull is the driven truck's: a trailer's own sways and jolts as it follows are not the
  // driver's doing.
  auto* truck = carrier->Object().GetComponentInParent<platform::VehicleController>();
  auto* driven = truck ? truck->GetComponent<platform::RigidBody>() : nullptr;
  if (!driven) driven = carrier;
  const platform::SceneObject& frame = driven->Object();
  velocities_.push_back(driven->Velocity());
  // Ten steps need eleven samples, so nothing is judged until the eleventh is in; the pop below
  // then makes room for the next.
  if (velocities_.size() <= kWindowSteps) return;
  const float span = Time().DeltaTime() * static_cast<float>(kWindowSteps);
  // Average acceleration in g. With 0.02 s steps the span is 0.2 s, so a sideways change of 1 m/s
  // gives 1 / (0.2 * 9.81) = 0.51, just over the default limit of 0.5.
  const platform::Vec3 pull = (velocities_.back() - velocities_.front()) / (span * kGravity);
  velocities_.pop_front();
  const float sideways = std::abs(glm::dot(pull, frame.Right()));
  const float lengthways = std::abs(glm::dot(pull, frame.Forward()));
  if (sideways > BreakSideways || lengthways > BreakLengthways) Release();
}
