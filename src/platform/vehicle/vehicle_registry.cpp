// Scene-file names and fields of the vehicle components.
#include "platform/audio/audio_source.h"
#include "platform/engine/component_registry.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/settings_codec.h"
#include "platform/vehicle/trailer_hitch.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_system.h"
#include "platform/vehicle/vehicle_trailer.h"
#include "platform/vehicle/vehicle_wheel.h"

template <>
struct platform::FieldCodec<platform::WheelSettings> {
  static void Read(const Json& j, const FieldContext& c, WheelSettings& out) {
    WheelSettings s = out;
    ObjectFields f(j, c, "wheel settings");
    f("radius", s.radius)("suspensionRestLength", s.suspensionRestLength)("suspensionTravel", s.suspensionTravel)(
        "suspensionStiffness", s.suspensionStiffness)("dampingCompression", s.dampingCompression)(
        "dampingRelaxation", s.dampingRelaxation)("frictionSlip", s.frictionSlip)("rollInfluence", s.rollInfluence)(
        "steered", s.steered)("driven", s.driven)("braked", s.braked)("handbrake", s.handbrake);
    f.Finish();
    out = s;
  }
  static Json Write(const WheelSettings& s) {
    return Json{{"radius", s.radius},
                {"suspensionRestLength", s.suspensionRestLength},
                {"suspensionTravel", s.suspensionTravel},
                {"suspensionStiffness", s.suspensionStiffness},
                {"dampingCompression", s.dampingCompression},
                {"dampingRelaxation", s.dampingRelaxation},
                {"frictionSlip", s.frictionSlip},
                {"rollInfluence", s.rollInfluence},
                {"steered", s.steered},
                {"driven", s.driven},
                {"braked", s.braked},
                {"handbrake", s.handbrake}};
  }
};

namespace platform {

void RegisterVehicleComponents(ComponentRegistry& registry) {
  registry.Register<VehicleWheel>("VehicleWheel").Field("settings", &VehicleWheel::settings_);
  registry.Register<VehicleController>("VehicleController")
      .Field("engine", &VehicleController::engine_)
      .Field("transmission", &VehicleController::transmission_)
      .Field("steering", &VehicleController::steering_)
      .Field("brakes", &VehicleController::brakes_)
      .Field("wheels", &VehicleController::wheels_)
      .Field("leftIndicators", &VehicleController::leftIndicators_)
      .Field("rightIndicators", &VehicleController::rightIndicators_)
      .Field("engineSounds", &VehicleController::engineSounds_)
      .Field("blinkInterval", &VehicleController::blinkInterval_)
      .Field("minPitch", &VehicleController::minPitch_)
      .Field("maxPitch", &VehicleController::maxPitch_)
      .Field("playerControlled", &VehicleController::playerControlled_)
      .Field("semiAutomatic", &VehicleController::semiAutomatic_)
      .Field("engineOnAtStart", &VehicleController::engineOnAtStart_)
      .Method("StartEngine", &VehicleController::StartEngine)
      .Method("StopEngine", &VehicleController::StopEngine);
  registry.Register<VehicleTrailer>("VehicleTrailer")
      .Field("wheels", &VehicleTrailer::wheels_)
      .Field("standingParts", &VehicleTrailer::standingParts_)
      .Field("brakeTorque", &VehicleTrailer::brakeTorque_)
      .Field("rollingResistance", &VehicleTrailer::rollingResistance_);
  registry.Register<ChaseCamera>("ChaseCamera")
      .Field("target", &ChaseCamera::target_)
      .Field("distance", &ChaseCamera::distance_)
      .Field("height", &ChaseCamera::height_)
      .Field("lookHeight", &ChaseCamera::lookHeight_)
      .Field("rotationDamping", &ChaseCamera::rotationDamping_)
      .Field("heightDamping", &ChaseCamera::heightDamping_)
      .Field("clearance", &ChaseCamera::clearance_);
  registry.Register<TrailerHitch>("TrailerHitch")
      .Field("rayLength", &TrailerHitch::rayLength_)
      .Field("connectedAnchor", &TrailerHitch::connectedAnchor_)
      .Field("settleSeconds", &TrailerHitch::settleSeconds_)
      .Field("camera", &TrailerHitch::camera_)
      .Field("coupledDistance", &TrailerHitch::coupledDistance_)
      .Field("coupledHeight", &TrailerHitch::coupledHeight_);
  registry.Register<Autopilot>("Autopilot")
      .Field("route", &Autopilot::route_)
      .Field("loop", &Autopilot::loop_)
      .Field("cruiseSpeed", &Autopilot::cruiseSpeed_)
      .Field("cornerSpeed", &Autopilot::cornerSpeed_)
      .Field("reverseSpeed", &Autopilot::reverseSpeed_)
      .Field("arriveRadius", &Autopilot::arriveRadius_)
      .Field("driveOnStart", &Autopilot::driveOnStart_);
}

}  // namespace platform
