/*
 * Enters seven component types in the registry, giving each a type name and, for six of them, the
 * fields and methods that can be found by name. The work is pure declaration: the function stores
 * nothing itself and creates no component. The compiler checks the member pointers but not the
 * strings, so renaming a C++ member must not silently change the string that scene files use.
 */
#include "gameplay/register_flow.h"

#include "gameplay/cargo_lashing.h"
#include "gameplay/game_fail.h"
#include "gameplay/level_fail.h"
#include "gameplay/trailer.h"
#include "gameplay/trailer_attach.h"
#include "gameplay/trailer_attach_point.h"
#include "gameplay/water_particle.h"
#include "platform/engine/component_registry.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/vehicle_trailer.h"

void RegisterFlowComponents(platform::ComponentRegistry& registry) {
  registry.Register<TrailerAttach>("TrailerAttach")
      .Field("RayCastDistance", &TrailerAttach::RayCastDistance)
      .Field("IsAttached", &TrailerAttach::IsAttached);
  using P = TrailerAttachPoint;
  // AttachTrailer and SetTrailerPosition are also called directly in C++, the second through a
  // delayed call, so their order does not depend on these names.
  registry.Register<TrailerAttachPoint>("TrailerAttachPoint")
      .Field("TrailerNavObstacle", &P::TrailerNavObstacle)
      .Field("TrailerWheels", &P::TrailerWheels)
      .Field("RootBody", &P::RootBody)
      .Field("AttachingJoint", &P::AttachingJoint)
      .Field("DriveTrailerScript", &P::DriveTrailerScript)
      .Field("TractorConnectedAnchor", &P::TractorConnectedAnchor)
      .Field("DriveCamera", &P::DriveCamera)
      .Field("PickPoint", &P::PickPoint)
      .Field("TpsDistance", &P::TpsDistance)
      .Field("TpsHeight", &P::TpsHeight)
      .Method("AttachTrailer", &P::AttachTrailer)
      .Method("SetTrailerPosition", &P::SetTrailerPosition);
  // trailerJoint keeps its lower-case first letter in the string, unlike the neighbouring fields.
  registry.Register<Trailer>("Trailer").Field("trailerJoint", &Trailer::trailerJoint);
  registry.Register<CargoLashing>("CargoLashing")
      .Field("BreakSideways", &CargoLashing::BreakSideways)
      .Field("BreakLengthways", &CargoLashing::BreakLengthways)
      .Field("BreakTilt", &CargoLashing::BreakTilt)
      .Field("IsLashed", &CargoLashing::IsLashed)
      .Method("Release", &CargoLashing::Release);
  // GameFail is registered by name alone, so a scene can place it but finds no field here to fill.
  registry.Register<GameFail>("GameFail");
  registry.Register<LevelFail>("LevelFail")
      .Field("PlayPanel", &LevelFail::PlayPanel)
      .Field("IsAdShow", &LevelFail::IsAdShow);
  registry.Register<WaterParticle>("WaterParticle").Field("TireWater", &WaterParticle::TireWater);
}
